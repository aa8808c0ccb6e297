# Scripted games. Most open with the won fight against the cellmate
# (opening.*); the patrol guard outside the cell is beaten with the shiv
# (patrol.*). eof.out is the line end written when the input runs out at
# the prompt.
add_game_case(opening
  INPUT opening.in
  OUTPUT opening.out eof.out)
add_game_case(fight_eof
  INPUT fight_eof.in
  OUTPUT fight_eof.out)
add_game_case(fight_menu_errors
  INPUT fight_menu_errors.in
  OUTPUT fight_menu_errors.out eof.out)
add_game_case(fallback
  INPUT opening.in fallback.in
  OUTPUT opening.out fallback.out)
add_game_case(help
  INPUT opening.in help.in
  OUTPUT opening.out help.out)
add_game_case(dead_end
  INPUT opening.in dead_end.in
  OUTPUT opening.out dead_end.out)
add_game_case(locked_door
  INPUT opening.in patrol.in locked_door.in
  OUTPUT opening.out patrol.out locked_door.out)
add_game_case(take_drop_look
  INPUT opening.in patrol.in to_dark_cell.in take_drop_look.in
  OUTPUT opening.out patrol.out to_dark_cell.out take_drop_look.out)
add_game_case(medkit
  INPUT opening.in patrol.in to_dark_cell.in medkit.in
  OUTPUT opening.out patrol.out to_dark_cell.out medkit.out)
add_game_case(crlf_and_bad_bytes
  INPUT crlf_opening.in crlf_rest.in
  OUTPUT opening.out crlf_rest.out)
# Kicks only: the patrol guard falls, the dozing guard wins.
add_game_case(death
  INPUT opening.in death.in
  OUTPUT opening.out death.out)
# The whole floor: the dark cell's medkit, the key from the torture room,
# the west cell opened, the medkit used in the last fight, the exit room.
add_game_case(walkthrough
  INPUT opening.in patrol.in walkthrough.in
  OUTPUT opening.out patrol.out walkthrough.out)
