@echo off
rem Opened with a double click, this gives the game a console window of its
rem own; started from a console, it plays in that one.
"%~dp0tyurma.exe" %*
exit /b %errorlevel%
