#pragma once
// The topic numbers of Quellix.chm that are not a trace's (each trace's is in
// its row of the trace table), named once. Each page declares its number
// (<meta name="context">), from which help/build-chm makes the project's
// lists. The help file's test reads each number and the page after it from
// here and from the traces' fixture, compares them with the compiled file's
// map and looks at each page's title.
#include <cstdint>
#include <functional>

namespace quellix {

enum HelpTopic : int32_t {
    kTopicVerdict = 1,                 // verdict.htm
    kTopicSettings = 16,               // settings.htm
};

// What a help link calls: the entry hands the windows one that opens the
// help file at topic; empty: the link does nothing.
using OpenHelp = std::function<void(int32_t topic)>;

}  // namespace quellix
