/*
 * Sets the application's help file first, then asks for the topic.
 */
#include "HelpTopics.h"

#include "Application.h"
#include "conHTMLHelp.h"

namespace quellix {

void OpenHelpTopic(int32_t topic) {
    ui::App().SetHelpFile(HelpFilePath());
    ui::App().HelpContext(topic);
}

}  // namespace quellix
