// SPDX-License-Identifier: MIT
// The words of the slide text form, which its writer writes and its parser
// reads: English and stable, a format for tools as much as for people.
#pragma once

#include <cstddef>
#include <string_view>

// The first word of a slide's header line, then its form.
constexpr std::string_view kSlideWord = "slide";
constexpr std::string_view kCurrentFormWord = "current";
constexpr std::string_view kOldFormWord = "old";
// The header's fields, each followed by its value (the screen by two).
constexpr std::string_view kNulWord = "nul";
constexpr std::string_view kTypeWord = "type";
constexpr std::string_view kLevelWord = "level";
constexpr std::string_view kScreenWord = "screen";
constexpr std::string_view kAspectWord = "aspect";
constexpr std::string_view kFillWordWord = "fill";
constexpr std::string_view kTestWord = "test";
constexpr std::string_view kFillerWord = "filler";
constexpr std::string_view kLowByteFirstWord = "low-byte-first";
constexpr std::string_view kHighByteFirstWord = "high-byte-first";

// The records' kinds.
constexpr std::string_view kVectorWord = "vector";
constexpr std::string_view kOffsetWord = "offset";
constexpr std::string_view kCommonEndWord = "common-end";
constexpr std::string_view kColourWord = "colour";
constexpr std::string_view kFillStartWord = "fill-start";
constexpr std::string_view kFillVertexWord = "fill";
constexpr std::string_view kFillEndWord = "fill-end";
constexpr std::string_view kEndWord = "end";
constexpr std::string_view kSkippedWord = "skipped";
// The byte that readers do not examine, after a fill's or the end's values.
constexpr std::string_view kByteWord = "byte";
// Bytes as they are: what follows an end record, a gap, what follows damage.
constexpr std::string_view kBytesWord = "bytes";
constexpr std::size_t kMostBytesALine = 16;

// A library: its first line, each entry of its directory, the end entry,
// and the line before each of its slides.
constexpr std::string_view kLibraryWord = "library";
constexpr std::string_view kEntryWord = "entry";
constexpr std::string_view kAddressWord = "address";
constexpr std::string_view kSizeWord = "size";
constexpr std::string_view kDirectoryEndWord = "directory-end";
constexpr std::string_view kMemberWord = "member";

// "damage at OFFSET WHAT": where a reader stops, and why.
constexpr std::string_view kDamageWord = "damage";
constexpr std::string_view kAtWord = "at";
constexpr std::string_view kCutShortWord = "cut-short";
constexpr std::string_view kNotASlideWord = "not-a-slide";
constexpr std::string_view kBadScreenWord = "bad-screen";
constexpr std::string_view kFillTooLongWord = "fill-too-long";
constexpr std::string_view kNotALibraryWord = "not-a-library";
constexpr std::string_view kNoDirectoryEndWord = "no-directory-end";
constexpr std::string_view kNameWithoutNulWord = "name-without-nul";
constexpr std::string_view kBytesAfterNameWord = "bytes-after-name";
constexpr std::string_view kAddressPastEndWord = "address-past-end";
constexpr std::string_view kAddressInDirectoryWord = "address-in-directory";
constexpr std::string_view kSharedAddressWord = "shared-address";
