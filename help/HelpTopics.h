#pragma once
// The topic numbers of Quellix.chm, named once. The project file
// (chm/Quellix.hhp, [MAP]) gives the same numbers to the same pages. The
// help file's test reads each number and the page after it from here,
// compares them with the compiled file's map and looks at each page's title.
#include <cstdint>

namespace quellix {

enum HelpTopic : int32_t {
    kTopicVerdict = 1,                 // verdict.htm
    kTopicTraceProcess = 4,            // trace-process.htm
    kTopicTraceFile = 5,               // trace-file.htm
    kTopicTracePoliciesCsrcs = 6,      // trace-policies-csrcs.htm
    kTopicTracePoliciesCftm = 7,       // trace-policies-cftm.htm
    kTopicTraceRunCftm = 8,            // trace-run-cftm.htm
    kTopicTraceRunServicesCftm = 9,    // trace-runservices-cftm.htm
    kTopicTraceShell = 10,             // trace-shell.htm
    kTopicSettings = 16,               // settings.htm
};

// Points the application at the help file beside the program (looked up
// afresh, so a moved or missing file is seen) and asks for topic.
void OpenHelpTopic(int32_t topic);

}  // namespace quellix
