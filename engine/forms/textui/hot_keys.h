// The keys that work on every page of setup.
#pragma once

#include "engine/core/front_end.h"
#include "platform/keyboard.h"

namespace engine {

struct HOT_KEY_ENTRY {
  KeyChord key;
  SetupHotKey command;
};

inline constexpr HOT_KEY_ENTRY kSetupHotKeys[] = {
    {ScanKey(SCAN_F3), SetupHotKey::Favourites},     {ScanKey(SCAN_F7), SetupHotKey::SwitchMode},
    {ScanKey(SCAN_F8), SetupHotKey::BootMenu},       {ScanKey(SCAN_F12), SetupHotKey::Screenshot},
    {ScanKey(SCAN_F6), SetupHotKey::FanControl},     {ScanKey(SCAN_F10), SetupHotKey::SaveAndReset},
    {ScanKey(SCAN_F2), SetupHotKey::PreviousValues}, {ScanKey(SCAN_F5), SetupHotKey::OptimizedDefaults},
    {ScanKey(SCAN_F1), SetupHotKey::Help},           {ScanKey(SCAN_ESC), SetupHotKey::Exit},
    {ScanKey(SCAN_F11), SetupHotKey::Nothing},
};

bool IsSetupHotKey(const EFI_KEY_DATA& key);
/// Runs the command of every row that the key matches.
void DispatchHotKey(const EFI_KEY_DATA& key);

}  // namespace engine
