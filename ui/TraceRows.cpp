#include "TraceRows.h"

#include <iterator>

#include "HelpTopics.h"
#include "Look.h"
#include "Signature.h"

namespace quellix {

namespace {

using look::kAzure;
using look::kBlue;
using look::kGreen;
using look::kRed;
using ui::Mark;
using ui::MarkRuns;

using ui::BoldMark;
const Mark kFound = BoldMark("найден", kRed);
const Mark kMore{"Подробнее...", false, true, kBlue};

// The four autostart values under Run keys say the same.
const std::vector<ui::Run> kRunValueOff =
    MarkRuns("Ключей запуска вируса CSRCS.exe в реестре Windows не найдено",
             {BoldMark("CSRCS.exe"), BoldMark("реестре Windows"), BoldMark("не найдено", kGreen)});
const std::vector<ui::Run> kRunValueOn =
    MarkRuns("В реестре Windows найден ключ для автозапуска вируса CSRCS.exe Подробнее...",
             {BoldMark("реестре Windows"), BoldMark("CSRCS.exe"), kFound, kMore});
const std::vector<ui::Run> kRunValueDel =
    MarkRuns("Ключ автозапуска CSRCS.exe удален из реестра Windows",
             {BoldMark("CSRCS.exe"), BoldMark("реестра Windows"), BoldMark("удален", kAzure)});

const TraceRow kRows[] = {
    {
        // the process
        .off = MarkRuns("В памяти не найден вирусный процесс CSRCS.exe",
                        {BoldMark("CSRCS.exe"), BoldMark("не найден", kGreen)}),
        .on = MarkRuns("В памяти найден запущенный вирусный процесс CSRCS.exe Подробнее...",
                       {BoldMark("CSRCS.exe"), kFound, kMore}),
        .del = MarkRuns("Вирусный процесс CSRCS.exe удален из памяти",
                        {BoldMark("CSRCS.exe"), BoldMark("удален", kAzure)}),
        .topic = kTopicTraceProcess,
    },
    {
        // the file
        .off = MarkRuns("В системном каталоге не найден вирусный файл CSRCS.exe",
                        {BoldMark("CSRCS.exe"), BoldMark("не найден", kGreen)}),
        .on = MarkRuns("В системном каталоге system32 найден скрытый вирусный файл CSRCS.exe Подробнее...",
                       {BoldMark("system32"), BoldMark("CSRCS.exe"), kFound, kMore}),
        .del = MarkRuns("Вирусный файл CSRCS.exe удален из системного каталога system32",
                        {BoldMark("CSRCS.exe"), BoldMark("system32"), BoldMark("удален", kAzure)}),
        .topic = kTopicTraceFile,
    },
    {kRunValueOff, kRunValueOn, kRunValueDel, kTopicTracePoliciesCsrcs},
    {kRunValueOff, kRunValueOn, kRunValueDel, kTopicTracePoliciesCftm},
    {kRunValueOff, kRunValueOn, kRunValueDel, kTopicTraceRunCftm},
    {kRunValueOff, kRunValueOn, kRunValueDel, kTopicTraceRunServicesCftm},
    {
        // Shell under Winlogon; two blanks after "найден" and before "Подробнее...", as written
        .off = MarkRuns("Параметра модификации запуска Explorer.exe вирусом CSRCS.exe в реестре Windows не найдено",
                        {BoldMark("Explorer.exe"), BoldMark("CSRCS.exe"), BoldMark("реестре Windows"),
                         BoldMark("не найдено", kGreen)}),
        .on = MarkRuns("В реестре Windows найден  параметр CSRCS.exe модифицирующий запуск Explorer.exe  Подробнее...",
                       {BoldMark("реестре Windows"), BoldMark("CSRCS.exe"), BoldMark("Explorer.exe"), kFound, kMore}),
        .del = MarkRuns("Запуск Explorer.exe восстановлен, параметр CSRCS.exe удален",
                        {BoldMark("Explorer.exe"), BoldMark("CSRCS.exe"), BoldMark("восстановлен", kAzure),
                         BoldMark("удален", kAzure)}),
        .topic = kTopicTraceShell,
    },
};
static_assert(std::size(kRows) == kTraceCount, "one row per trace");

}  // namespace

const TraceRow& TraceRowOf(int n) { return kRows[n - 1]; }

}  // namespace quellix
