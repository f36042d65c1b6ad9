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
rem When the program cannot be started at all (the share is not there, the
rem file is missing or blocked), the script writes a line of its own, in the
rem log's six fields: the local time, the computer, the user, "could not
rem start", nothing, and the code. When the share's log folder is not there,
rem the line goes to %SystemRoot%\Temp\QuellixCmd-startup.log instead.
setlocal
set "SHARE=\\fileserver\quellix$"
if not "%~1"=="" set "SHARE=%~1"
set "LOG=%SHARE%\logs\%COMPUTERNAME%.log"
set CODE=9009
if not exist "%SHARE%\QuellixCmd.exe" goto notstarted
"%SHARE%\QuellixCmd.exe" /remove /quiet /log "%LOG%"
set CODE=%ERRORLEVEL%
rem The program's own statuses are 0 to 6; anything else came from the
rem system: it did not start, or did not end by itself. 6 says that a file
rem is deleted when Windows starts next; the program has logged it, and
rem this script's run at that start scans again and finishes the job.
if %CODE% GEQ 0 if %CODE% LEQ 6 exit /b %CODE%
:notstarted
set "TAB=	"
set "LINE=%DATE% %TIME%%TAB%%COMPUTERNAME%%TAB%%USERNAME%%TAB%could not start%TAB%%TAB%%CODE%"
if not exist "%SHARE%\logs\" set "LOG=%SystemRoot%\Temp\QuellixCmd-startup.log"
>>"%LOG%" echo %LINE%
exit /b %CODE%
