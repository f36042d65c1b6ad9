@echo off
rem QuellixCmd as a Group Policy computer start-up script. It runs as SYSTEM
rem before anybody logs on, removes what it finds and appends one line to
rem this computer's own log on the share.
rem
rem   Computer Configuration > Policies > Windows Settings > Scripts
rem   (Startup/Shutdown) > Startup: this script, and as Script Parameters
rem   the share, for example \\fileserver\quellix$
rem
rem Link the policy to the domain controllers' OU too: they are not in
rem "Domain Computers", so the share grants "Domain Controllers" the same.
rem The share holds QuellixCmd.exe (read) and a folder "logs" where computers
rem may only create files and append (see README). Without a parameter the
rem share set below is used.
rem
rem Whenever the program's own line is not written, the script writes one
rem in the log's six fields: the UTC time as the program writes it, the
rem computer, the user, the signatures before and after (or "could not
rem start" and nothing, when the program did not start), and the status or
rem the system's code. It goes to the share's log when the program did not
rem start and the share's log folder is there, and otherwise to this
rem machine's %ProgramData%\Quellix\QuellixCmd-startup.log. The script keeps
rem that folder writable by SYSTEM and the Administrators alone (Users may
rem read it), so that no other account can plant a file or a link there.
setlocal EnableExtensions
set "SHARE=\\fileserver\quellix$"
if not "%~1"=="" set "SHARE=%~1"
set "LOG=%SHARE%\logs\%COMPUTERNAME%.log"
set "TAB=	"
rem Windows XP has no %ProgramData%: its All Users folder for the same.
set "HERE=%ProgramData%\Quellix"
if "%ProgramData%"=="" set "HERE=%ALLUSERSPROFILE%\Application Data\Quellix"
if not exist "%HERE%\" mkdir "%HERE%"
icacls "%HERE%" /inheritance:r /grant:r *S-1-5-18:(OI)(CI)F *S-1-5-32-544:(OI)(CI)F *S-1-5-32-545:(OI)(CI)RX >nul 2>&1
set "FALLBACK=%HERE%\QuellixCmd-startup.log"
set CODE=9009
set "BEFORE=could not start"
set "AFTER="
if not exist "%SHARE%\QuellixCmd.exe" goto notstarted
"%SHARE%\QuellixCmd.exe" /remove /log "%LOG%" >"%HERE%\QuellixCmd-startup.out" 2>"%HERE%\QuellixCmd-startup.err"
set CODE=%ERRORLEVEL%
rem The program's own statuses are 0 to 6; anything else came from the
rem system: it did not start, or did not end by itself. 6 says that a file
rem is deleted when Windows starts next; the program has logged it, and
rem this script's run at that start scans again and finishes the job.
if %CODE% LSS 0 goto notstarted
if %CODE% GTR 6 goto notstarted
find "the log line was not written" "%HERE%\QuellixCmd-startup.err" >nul 2>&1
if errorlevel 1 exit /b %CODE%
rem It ran and its line was not written: the signatures it printed go to
rem this machine's own file (the share's log refused the line).
set "BEFORE="
for /f "tokens=2,3 delims=	" %%a in ('find "signature	" ^< "%HERE%\QuellixCmd-startup.out"') do (
  set "BEFORE=%%a"
  set "AFTER=%%b"
)
set "LOG=%FALLBACK%"
goto write
:notstarted
if not exist "%SHARE%\logs\" set "LOG=%FALLBACK%"
:write
call :utc NOW
>>"%LOG%" echo %NOW%%TAB%%COMPUTERNAME%%TAB%%USERNAME%%TAB%%BEFORE%%TAB%%AFTER%%TAB%%CODE%
exit /b %CODE%

rem :utc NAME sets NAME to the UTC time as the program writes it,
rem 2026-12-24T10:15:00Z: from PowerShell where there is one, otherwise
rem from the local time and its offset as WMI gives them (Windows XP on).
:utc
set "%~1="
for /f "usebackq delims=" %%t in (`powershell -NoProfile -NonInteractive -Command "[DateTime]::UtcNow.ToString('yyyy-MM-ddTHH:mm:ssZ')" 2^>nul`) do set "%~1=%%t"
if defined %~1 goto :eof
set "STAMP="
for /f "skip=1 tokens=1" %%t in ('wmic os get LocalDateTime 2^>nul') do if not defined STAMP set "STAMP=%%t"
if not defined STAMP goto :eof
rem yyyymmddHHMMSS.ffffff+UUU, UUU the minutes east of UTC; 1xx-100 keeps
rem set /a from reading 08 and 09 as octal numbers.
set /a "Y=%STAMP:~0,4%, M=1%STAMP:~4,2%-100, D=1%STAMP:~6,2%-100"
set /a "T=(1%STAMP:~8,2%-100)*60+1%STAMP:~10,2%-100"
set "S=%STAMP:~12,2%"
set "SIGN=%STAMP:~21,1%"
set "BIAS=%STAMP:~22%"
for /f "tokens=* delims=0" %%z in ("%BIAS%") do set "BIAS=%%z"
if not defined BIAS set "BIAS=0"
if "%SIGN%"=="-" (set /a "T+=BIAS") else (set /a "T-=BIAS")
rem An offset is less than a day: the date moves by one day at most.
if %T% LSS 0 set /a "T+=1440, D-=1"
if %T% GEQ 1440 set /a "T-=1440, D+=1"
if %D% GEQ 1 goto forward
set /a "M-=1"
if %M% LSS 1 set /a "M=12, Y-=1"
call :monthdays
set /a "D=DAYS"
goto format
:forward
call :monthdays
if %D% LEQ %DAYS% goto format
set /a "D=1, M+=1"
if %M% GTR 12 set /a "M=1, Y+=1"
:format
set /a "H=T/60, N=T%%60"
set "M=0%M%"
set "D=0%D%"
set "H=0%H%"
set "N=0%N%"
set "%~1=%Y%-%M:~-2%-%D:~-2%T%H:~-2%:%N:~-2%:%S%Z"
goto :eof

rem :monthdays sets DAYS to the number of days of month M of year Y.
:monthdays
set "DAYS=31"
for %%m in (4 6 9 11) do if %M%==%%m set "DAYS=30"
if not %M%==2 goto :eof
set /a "L4=Y%%4, L100=Y%%100, L400=Y%%400"
set "DAYS=28"
if %L4%==0 if not %L100%==0 set "DAYS=29"
if %L400%==0 set "DAYS=29"
goto :eof
