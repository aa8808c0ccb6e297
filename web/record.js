'use strict';

// What a game keeps of what was played: the commands for Up and Down, and
// the transcript the player can save.
window.TyurmaRecord = (function () {
  // Up and Down walk through the commands sent in this game, as in a
  // terminal's line editor: commands only, no empty line, no line twice in
  // a row; below the last one is the line that was being typed. Escape
  // clears the line and goes back to the end.
  class History {
    constructor() {
      this.lines = [];
      this.recall = 0;  // where Up and Down stand
      this.draft = '';  // the line being typed when Up was first pressed
    }

    sent(line, command) {
      if (command && line.trim() !== '' && this.lines.at(-1) !== line) this.lines.push(line);
      this.recall = this.lines.length;
      this.draft = '';
    }

    // The line the key leaves in the input, or null where it changes nothing.
    // A fight's letter or a weapon's number is no command: Up and Down
    // recall nothing there.
    walk(key, typed, command) {
      const lines = this.lines;
      if (key === 'Escape') {
        this.recall = lines.length;
        this.draft = '';
        return '';
      }
      if (!command) return null;
      if (key === 'ArrowUp') {
        if (this.recall === 0) return null;
        if (this.recall === lines.length) this.draft = typed;
        this.recall--;
        return lines[this.recall];
      }
      if (key === 'ArrowDown') {
        if (this.recall >= lines.length) return null;
        this.recall++;
        return this.recall === lines.length ? this.draft : lines[this.recall];
      }
      return null;
    }
  }

  // Every screen shown, in order, a form feed between two, with the lines
  // the player typed, as a terminal's transcript holds them.
  class Transcript {
    constructor() {
      this.text = '';
    }

    add(text) {
      this.text += text;
    }

    clear() {
      if (this.text !== '' && !this.text.endsWith('\f')) this.text += '\f';
    }

    // Offers the text as a file named after the game and the day; it is
    // made here and stored nowhere.
    save() {
      const now = new Date();
      const day = [now.getFullYear(), now.getMonth() + 1, now.getDate()]
        .map((n) => String(n).padStart(2, '0')).join('-');
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([this.text], { type: 'text/plain;charset=utf-8' }));
      link.download = `tyurma-${day}.txt`;
      link.click();
      setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    }
  }

  return { History, Transcript };
})();
