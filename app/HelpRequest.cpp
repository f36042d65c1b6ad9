/*
 * Sets the help file before requesting the topic, since the bridge gets it from HelpFile().
 */
#include "HelpRequest.h"

#include "Application.h"
#include "conHTMLHelp.h"

namespace quellix {

void RequestHelpTopic(int32_t topic) {
    ui::App().SetHelpFile(HelpFilePath());
    ui::App().HelpContext(topic);
}

}  // namespace quellix
