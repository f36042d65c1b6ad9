@echo off
rem QuellixCmd on a list of machines with PsExec (Sysinternals), one machine
rem after the other, each appending its line to one log on a share:
rem
rem   quellix-psexec.cmd machines.txt \\fileserver\quellix$\logs\fleet.log
rem
rem machines.txt names one computer a line (blank lines and lines starting
rem with # are skipped). PsExec (beside this script or on the PATH) copies
rem QuellixCmd.exe from beside this script to each machine and runs it there
rem as SYSTEM. Each machine's status is printed as "NAME<tab>status", and the
rem script ends with the worst of them: 3 (a trace is still there) over 5
rem (could not run, or PsExec could not reach the machine) over 6 (removed,
rem some of it at the next restart: restart it) over 2 (removed) over 1 over
rem 0 (clean); 4 when called without both arguments.
setlocal
if "%~1"=="" goto usage
if "%~2"=="" goto usage
if not exist "%~1" (
  echo quellix-psexec: the list of machines "%~1" is not there 1>&2
  exit /b 4
)
set "HERE=%~dp0"
set "PSEXEC=psexec"
if exist "%HERE%psexec.exe" set "PSEXEC=%HERE%psexec.exe"
set "LOG=%~2"
set WORST=0
set WORSTRANK=0
for /f "usebackq eol=# tokens=1" %%M in ("%~1") do call :machine %%M
echo worst	%WORST%
exit /b %WORST%

:machine
if "%~1"=="" goto :eof
"%PSEXEC%" \\%1 -accepteula -s -c -f "%HERE%QuellixCmd.exe" /remove /log "%LOG%"
set CODE=%ERRORLEVEL%
rem Any code but the program's 0 to 3 and 6 means the run did not happen as asked.
set STATUS=5
for %%S in (0 1 2 3 6) do if "%CODE%"=="%%S" set STATUS=%%S
rem The rank of each status, worst highest: 0 1 2, then 6, then 5, then 3
rem (the program's own ranking, console/ExitStatus.h).
set RANK=%STATUS%
if %STATUS%==6 set RANK=3
if %STATUS%==5 set RANK=4
if %STATUS%==3 set RANK=5
echo %1	%CODE%
if %RANK% GTR %WORSTRANK% set WORST=%STATUS%
if %RANK% GTR %WORSTRANK% set WORSTRANK=%RANK%
goto :eof

:usage
echo usage: quellix-psexec.cmd MACHINES.TXT LOG 1>&2
echo   MACHINES.TXT  one computer name a line 1>&2
echo   LOG           the log every machine appends its line to, for example 1>&2
echo                 \\fileserver\quellix$\logs\fleet.log 1>&2
echo Ends with the worst status of all machines: 3, then 5, 6, 2, 1, 0. 1>&2
exit /b 4
