// SPDX-License-Identifier: MIT
// The names that Windows keeps for devices.
#include "platform/device_names_windows.h"

#include <string>

namespace {

constexpr std::wstring_view kSeparators = L"\\/:";
constexpr std::wstring_view kDeviceNames[] = {L"con", L"prn",    L"aux",
                                              L"nul", L"conin$", L"conout$"};
constexpr std::wstring_view kNumberedDeviceNames[] = {L"com", L"lpt"};
// The digits a numbered device may end in: 0 to 9 and the superscripts 1, 2, 3.
constexpr std::wstring_view kDeviceDigits = L"0123456789\u00b9\u00b2\u00b3";

std::wstring LowerCase(std::wstring_view text) {
  std::wstring lowered(text);
  for (wchar_t& unit : lowered) {
    if (unit >= L'A' && unit <= L'Z') unit = static_cast<wchar_t>(unit - L'A' + L'a');
  }
  return lowered;
}

}  // namespace

// Windows ignores what follows the first dot, and blanks before it.
bool EndsInDeviceName(std::wstring_view path) {
  const std::size_t separator = path.find_last_of(kSeparators);
  std::wstring_view name =
      separator == std::wstring_view::npos ? path : path.substr(separator + 1);
  name = name.substr(0, name.find(L'.'));
  while (!name.empty() && name.back() == L' ') name.remove_suffix(1);
  const std::wstring stem = LowerCase(name);
  for (std::wstring_view device : kDeviceNames) {
    if (stem == device) return true;
  }
  for (std::wstring_view device : kNumberedDeviceNames) {
    if (stem.size() == device.size() + 1 && stem.compare(0, device.size(), device) == 0 &&
        kDeviceDigits.find(stem.back()) != std::wstring_view::npos) {
      return true;
    }
  }
  return false;
}
