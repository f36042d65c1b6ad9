// Host and program facts against what the system reports through other calls.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <iphlpapi.h>

#include <set>
#include <vector>
#include <string>

#include "Service.h"
#include "ServiceTestSupport.h"

using namespace quellix;
using namespace quellix::testing;

namespace {

std::string Environment(const char* name) {
    char value[1024];
    const DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
    return length > 0 && length < sizeof value ? std::string(value, length) : std::string();
}

std::string Ansi(const wchar_t* text) {
    char buffer[1024];
    const int length = WideCharToMultiByte(CP_ACP, 0, text, -1, buffer, sizeof buffer, nullptr, nullptr);
    return length > 0 ? std::string(buffer) : std::string();
}

TEST(HostInfo, WindowsDirectory) {
    wchar_t wide[MAX_PATH];
    ASSERT_GT(GetWindowsDirectoryW(wide, MAX_PATH), 0u);
    const std::string windows = GetWindowsDirectoryPath();
    EXPECT_EQ(windows, Ansi(wide));
    EXPECT_EQ(windows, Environment("windir"));
    EXPECT_NE(windows.back(), '\\');
}

TEST(HostInfo, ComputerAndUserName) {
    wchar_t wide[512];
    DWORD size = 512;
    ASSERT_TRUE(GetComputerNameW(wide, &size));
    EXPECT_EQ(GetComputerNameText(), Ansi(wide));
    EXPECT_EQ(GetComputerNameText(), Environment("COMPUTERNAME"));

    size = 512;
    ASSERT_TRUE(GetUserNameW(wide, &size));
    const std::string user = GetUserNameText();
    EXPECT_FALSE(user.empty());
    EXPECT_EQ(user, Ansi(wide));
    EXPECT_EQ(user, Environment("USERNAME"));
}

std::string Dotted(const void* address) {
    const auto* b = static_cast<const unsigned char*>(address);
    return std::to_string(b[0]) + "." + std::to_string(b[1]) + "." + std::to_string(b[2]) + "." + std::to_string(b[3]);
}

// The addresses the host's own name may stand for, found apart from the code
// under test: what the resolver gives for it through Winsock 2, and (as
// Windows and Wine answer for their own name) the interfaces' addresses.
std::set<std::string> OwnAddresses() {
    std::set<std::string> addresses;
    ULONG size = 0;
    if (GetIpAddrTable(nullptr, &size, FALSE) == ERROR_INSUFFICIENT_BUFFER) {
        std::vector<unsigned char> buffer(size);
        auto* table = reinterpret_cast<MIB_IPADDRTABLE*>(buffer.data());
        if (GetIpAddrTable(table, &size, FALSE) == NO_ERROR)
            for (DWORD i = 0; i < table->dwNumEntries; ++i) addresses.insert(Dotted(&table->table[i].dwAddr));
    }
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return addresses;
    char name[256];
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (gethostname(name, sizeof name) == 0 && getaddrinfo(name, nullptr, &hints, &found) == 0) {
        for (const addrinfo* a = found; a; a = a->ai_next) {
            addresses.insert(Dotted(&reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr));
        }
        freeaddrinfo(found);
    }
    WSACleanup();
    return addresses;
}

TEST(HostInfo, AddressOfTheHostsOwnName) {
    const std::string address = GetLocalIPAddress();
    const auto expected = OwnAddresses();
    EXPECT_EQ(expected.count(address), 1u) << "[" << address << "] is not an address of this host";
    EXPECT_EQ(GetLocalIPAddress(), address) << "Winsock starts and stops on every call";
}

TEST(FileVersion, TheFirstTranslationsFileVersion) {
    ScratchDir dir("version");
    struct Case {
        const char* what;
        std::string path;
        const char* version;
    };
    const Case cases[] = {
        {"translation 0x0419/0x04E3", ZDrivePath(QUELLIX_VERSION_RU), "0.4.2.11"},
        {"strings only under the second translation", ZDrivePath(QUELLIX_VERSION_SECOND), ""},
        {"no version resource", ZDrivePath(QUELLIX_STANDIN), ""},
        {"a missing file", dir / "none.exe", ""},
        {"a folder", dir.path(), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(GetFileVersionText(c.path), c.version) << c.what;
}

}  // namespace
