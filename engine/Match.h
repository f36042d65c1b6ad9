#pragma once
// Which registry texts are the worm's. A worm that builds its path from the
// system directory writes it as that machine spells it (C:\Windows\system32
// on Windows 7 and later, another drive or folder elsewhere), and Windows
// reads paths without regard to letter case; so the table's text matches in
// any letter case (ASCII letters, as system/Ascii.h folds them), and a run
// value also matches when it names the worm's
// file in this machine's own system directory. Windows starts what a value
// names also from a REG_EXPAND_SZ value's expanded text and from a text in
// one pair of double quotes, so those match too. Nothing else matches: in
// particular not data of another type than a string, which the worm never
// writes.
#include <string>

#include "HostFacts.h"
#include "HostProbe.h"
#include "Traces.h"

namespace quellix {

// True when text, as it is or out of one pair of enclosing double quotes,
// is trace's value as the worm writes it on a machine whose system
// directory is systemDirectory (empty when unknown: then only the table's
// own text matches).
bool IsWormValue(const Trace& trace, const std::string& text, const std::string& systemDirectory);

// The same for a value as a probe read it: a string's text, or a
// REG_EXPAND_SZ value's text or expanded text; never data of another type.
bool IsWormValue(const Trace& trace, const RegistryValue& value, const std::string& systemDirectory);

// IsWormValue as the test a probe applies to the value it reads; otherType
// (when given) is set when the value read holds data of another type.
ValueTest WormValueTest(const Trace& trace, const std::string& systemDirectory, bool* otherType = nullptr);

// The registry views (kProgramViewBit, kNativeViewBit) in which the
// value of a registry trace holds the worm's text, and kOtherTypeBit
// when a view holds a value of another type at its name.
unsigned WormValueViews(HostProbe& probe, const Trace& trace, const HostFacts& facts);

// Deletes the value, or writes trace.replacement over it, in every view
// where it holds the worm's text; true when done in at least one. A view
// where it is not (or no longer) found is left alone: the check after the
// run finds any left.
bool DeleteWormValue(HostProbe& probe, const Trace& trace, const HostFacts& facts);
bool RestoreWormValue(HostProbe& probe, const Trace& trace, const HostFacts& facts);

}  // namespace quellix
