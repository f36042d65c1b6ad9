#pragma once
// The main window in the test's own process over a scripted HostProbe, with
// fixed host facts and the automatic exit's settings as the case sets them.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "FakeProbe.h"
#include "Main.h"
#include "WindowTest.h"

namespace quellix::testing {

class MainWindowTest : public WindowTest {
protected:
    void TearDown() override {
        form.reset();
        WindowTest::TearDown();
    }

    MainServices Services() {
        return {.computerName = [] { return std::string("HOST"); },
                .userName = [] { return std::string("user"); },
                .localAddress = [] { return std::string("10.0.0.1"); },
                .fileVersion = [](const std::string&) { return std::string("0.4.2.11"); },
                .loadAutoExitSettings = [this] { return quellix::AutoExitSettings{autoExit, exitTime}; }};
    }
    Tfrm_Main& Open() { return Open(Services()); }
    // With services the case has changed from Services().
    Tfrm_Main& Open(MainServices services) {
        form = ui::Form::New<Tfrm_Main>(probe, std::move(services));
        return *form;
    }

    FakeProbe probe;  // clean until a case says otherwise: every answer "absent"
    bool autoExit = false;
    int32_t exitTime = 60;
    std::unique_ptr<Tfrm_Main> form;
};

}  // namespace quellix::testing
