@echo off
rem QuellixCmd as a Group Policy computer start-up script. It runs as SYSTEM
rem before anybody logs on, removes what it finds and appends one line to
rem this computer's own log on the share.
rem
rem   Computer Configuration > Policies > Windows Settings > Scripts
rem   (Startup/Shutdown) > Startup: this script, and as Script Parameters
rem   the share, for example \\fileserver\quellix$
rem
rem The share holds QuellixCmd.exe (Domain Computers may read it) and a folder
rem "logs" (Domain Computers may modify it). Without a parameter the share
rem set below is used.
setlocal
set "SHARE=\\fileserver\quellix$"
if not "%~1"=="" set "SHARE=%~1"
"%SHARE%\QuellixCmd.exe" /remove /quiet /log "%SHARE%\logs\%COMPUTERNAME%.log"
exit /b %ERRORLEVEL%
