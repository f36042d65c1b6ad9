#include "Texts.h"

#include <iterator>

#include "Look.h"
#include "Traces.h"

namespace quellix::texts {

namespace {

using look::kAzure;
using look::kBlue;
using look::kGreen;
using look::kRed;
using ui::BoldRun;
using ui::Run;

// The highlighted words the rows share.
Run Found() { return BoldRun("найден", kRed); }
Run More() { return {"Подробнее...", false, true, kBlue}; }
Run Absent(const char* words) { return BoldRun(words, kGreen); }
Run Removed(const char* words) { return BoldRun(words, kAzure); }
Run AtRestart() { return BoldRun("перезагрузке Windows"); }

// One set of sentences per kind of trace.
const TraceTexts kProcessTexts{
    .off = {{"В памяти "}, Absent("не найден"), {" вирусный процесс "}, BoldRun("CSRCS.exe")},
    .on = {{"В памяти "}, Found(), {" запущенный вирусный процесс "}, BoldRun("CSRCS.exe"), {" "}, More()},
    .del = {{"Вирусный процесс "}, BoldRun("CSRCS.exe"), {" "}, Removed("удален"), {" из памяти"}},
    .pending = {{"Вирусный процесс "}, BoldRun("CSRCS.exe"), {" "}, Removed("завершится"), {" при "}, AtRestart()},
    .tallOff = false,
};
const TraceTexts kFileTexts{
    .off = {{"В системном каталоге "}, Absent("не найден"), {" вирусный файл "}, BoldRun("CSRCS.exe")},
    .on = {{"В системном каталоге "}, BoldRun("system32"), {" "}, Found(), {" скрытый вирусный файл "},
           BoldRun("CSRCS.exe"), {" "}, More()},
    .del = {{"Вирусный файл "}, BoldRun("CSRCS.exe"), {" "}, Removed("удален"), {" из системного каталога "},
            BoldRun("system32")},
    .pending = {{"Вирусный файл "}, BoldRun("CSRCS.exe"), {" "}, Removed("будет удален"), {" при "}, AtRestart()},
    .tallOff = false,
};
const TraceTexts kRunValueTexts{
    .off = {{"Ключей запуска вируса "}, BoldRun("CSRCS.exe"), {" в "}, BoldRun("реестре Windows"), {" "},
            Absent("не найдено")},
    .on = {{"В "}, BoldRun("реестре Windows"), {" "}, Found(), {" ключ для автозапуска вируса "},
           BoldRun("CSRCS.exe"), {" "}, More()},
    .del = {{"Ключ автозапуска "}, BoldRun("CSRCS.exe"), {" "}, Removed("удален"), {" из "},
            BoldRun("реестра Windows")},
    .pending = {},
    .tallOff = false,
};
// Shell under Winlogon; two blanks after "найден" and before "Подробнее...", as written.
const TraceTexts kShellValueTexts{
    .off = {{"Параметра модификации запуска "}, BoldRun("Explorer.exe"), {" вирусом "}, BoldRun("CSRCS.exe"),
            {" в "}, BoldRun("реестре Windows"), {" "}, Absent("не найдено")},
    .on = {{"В "}, BoldRun("реестре Windows"), {" "}, Found(), {"  параметр "}, BoldRun("CSRCS.exe"),
           {" модифицирующий запуск "}, BoldRun("Explorer.exe"), {"  "}, More()},
    .del = {{"Запуск "}, BoldRun("Explorer.exe"), {" "}, Removed("восстановлен"), {", параметр "},
            BoldRun("CSRCS.exe"), {" "}, Removed("удален")},
    .pending = {},
    .tallOff = true,
};

}  // namespace

const TraceTexts& OfTrace(const Trace& trace) {
    switch (trace.kind) {
        case TraceKind::Process: return kProcessTexts;
        case TraceKind::File: return kFileTexts;
        case TraceKind::RunValue: return kRunValueTexts;
        case TraceKind::ShellValue: return kShellValueTexts;
    }
    return kRunValueTexts;
}

// ---- the main window

const char* const kProgramName = "Quellix";
std::vector<Run> TitleRuns() {
    return {BoldRun("Удаление", look::kTitleBlue), {" Trojan-Downloader.Win32.AutoIt.fn ("}, BoldRun("CSRCS.exe", kRed),
            {")"}};
}
// Access keys ("&") clash with no other of their window.
const char* const kOptionsButton = "&Настройки программы";
const char* const kLegendHeader = "Информация";
const char* const kLegendInfected = "Компьютер заражен";
const char* const kLegendRemnants = "Не до конца удаленный вирус";
const char* const kLegendClean = "Вирус не найден";
const char* const kLegendHelp = "Подробнее...";
const char* const kUserHeader = "Пользователь";
const char* const kComputerNameCaption = "Имя компьютера:";
const char* const kAddressCaption = "IP Адрес:";
const char* const kUserCaption = "Пользователь:";
const char* const kAboutHeader = "О программе";
const char* const kCopyright = "© Quellix authors";
// The maker's placeholders, short enough for their places: the site's ends
// before the mail address starts at 105, which runs 93 pixels to the panel's edge.
const char* const kWebSite = "example.com";
const char* const kMailAddress = "info@example.net";
const char* const kResultsHeader = "Результаты поиска и удаления CSRCS";
std::vector<Run> ResultRuns() {
    return {BoldRun("Вирус удален", kGreen), {". Для проверки "}, BoldRun("перезапустите"), {" программу!"}};
}
const char* const kAsAdministrator = "от имени администратора";
std::vector<Run> ResultFailedRuns(FailureCause cause, std::function<void()> onRestart) {
    Run lead = BoldRun("Удалены не все следы вируса", kRed);
    switch (cause) {
    case FailureCause::WithoutRights:
        return {lead, {". Запустите программу "},
                onRestart ? ui::LinkRun(kAsAdministrator, std::move(onRestart)) : BoldRun(kAsAdministrator, kRed),
                {" и повторите удаление."}};
    case FailureCause::CameBack:
        return {lead, {": их "}, BoldRun("восстанавливает другая программа"), {". Завершите ее и повторите удаление."}};
    case FailureCause::Other:
        break;
    }
    return {lead, {". Перезагрузите компьютер и повторите удаление."}};
}
const char* const kRestartNow = "Перезагрузить сейчас";
std::vector<Run> ResultRestartRuns(std::function<void()> onRestartNow) {
    return {BoldRun("Удаление завершится", kAzure), {" после "}, BoldRun("перезагрузки"), {" компьютера. "},
            ui::LinkRun(kRestartNow, std::move(onRestartNow))};
}
const char* const kRestartQuestion =
    "Перезагрузить компьютер сейчас? Сохраните открытые документы: программы будут закрыты.";
const char* const kRestartRefused = "Windows не удалось перезагрузить. Перезагрузите компьютер сами.";
std::vector<Run> CheckingRuns() { return {BoldRun("Проверка удаления…", look::kNavy)}; }
std::vector<Run> NothingToRemoveRuns() { return {BoldRun("Вирус не найден", kGreen), {": удалять нечего."}}; }
const char* const kRemoveButton = "&Удалить CSRCS";
const char* const kSignatureDescriptionLead = "Сигнатура ";
std::string ServiceColumnName() {
    return std::string(kLegendHeader) + ", " + kUserHeader + ", " + kAboutHeader;
}
std::string StatusPictureName(int index) {
    const char* const names[] = {"Не найден", "Найден", "Удален", kLegendInfected, kLegendRemnants, kLegendClean};
    return index >= 0 && index < static_cast<int>(std::size(names)) ? names[index] : std::string();
}
std::string AutoExitCountdown(int seconds) {
    return "Вирус не найден. Программа завершится через " + std::to_string(seconds) +
           " сек. Нажмите Esc, чтобы остаться.";
}
const char* const kAutoExitCancelled = "Автоматическое закрытие программы отменено!";

// ---- the manual removal window

const char* const kDebugCaption = "Ручное удаление";
const char* const kRefreshButton = "&Ручной запуск поиска CSRCS";
const char* const kRefreshHint = "Ручной поиск";
const char* const kSignatureCaption = "&Проверка вирусных маяков";
const char* const kShowSignatureHint = "Выполнить";
const char* const kKillButton = "&Выгрузить из памяти";
const char* const kDeleteFileButton = "&Удалить файл";
std::string RegEditCaption(const std::string& keyName, const std::string& valueName) {
    // RunServices' caption as written, without the blank before "=".
    return "... " + keyName + (keyName == "RunServices" ? "= " : " = ") + valueName;
}

// ---- the options dialog

const char* const kOptionsCaption = "Настройка";
const char* const kOptionsHeader = "Настройки программы";
const char* const kCancelButton = "О&тмена";
const char* const kOkButton = "&Ok";
const char* const kLoadWithWindows = "&Запускать вместе с Windows";
const char* const kAutoExitBox = "&Автоматическое завершение программы, если вирус не найден";
const char* const kExitTimeCaption = "Завершить программу &через, сек";
const char* const kSettingsHelp = "Подробнее о настройках...";

// ---- the entry

const char* const kActionPress = "Нажать";
const char* const kActionOpen = "Открыть";
const char* const kActionCheck = "Установить";
const char* const kActionUncheck = "Снять";
const char* const kSecondCopyText = "Копия данной программы уже запущена. Повторный запуск программы не разрешен.";
const char* const kSecondCopyCaption = "Повторный запуск программы ";

}  // namespace quellix::texts
