@echo off
rem QuellixCmd on a list of machines with PsExec (Sysinternals), one machine
rem after the other, each appending its line to one log on a share:
rem
rem   quellix-psexec.cmd machines.txt \\fileserver\quellix$\logs\fleet.log
rem
rem machines.txt names one computer a line. PsExec copies QuellixCmd.exe
rem (from beside this script) to each machine and runs it there as SYSTEM;
rem for each one it reports "QuellixCmd.exe exited on PC01 with error code 3."
rem Domain Computers may modify the log's folder.
setlocal
psexec @"%~1" -accepteula -s -c -f "%~dp0QuellixCmd.exe" /remove /log "%~2"
