// The contract shared by the format readers (probes).
//
// A probe gets a rewound view of the file's bytes. It returns false,
// having reported nothing, when the file does not carry its signature.
// Otherwise it fills `facts` (format, width, height, verdict and the Exif
// date when there is one) and returns true, whatever the verdict; a BAD
// verdict comes with the first fault met and its offset. When a
// report is wanted it builds the file's whole report line in it:
//   "<name>:\t<label>:\t<items...>OK\n"   (or "BAD\n")
// A probe prints nothing and changes nothing on disk.
#pragma once

#include <string_view>

#include "core/file_entry.h"
#include "core/message_table.h"
#include "core/report.h"
#include "platform/input.h"

struct ProbeContext {
  Input in;               // the whole file, read from its first byte
  std::string_view name;  // the file's name, for the report
  PictureFacts& facts;
  Report* out = nullptr;  // the report line; null when none is wanted
  // PNG only: examine the contents of the chunks that the report shows
  // (done when reporting; a chunk that does not suit the picture is then
  // a fault).
  bool examine_chunks = false;

  bool reporting() const { return out != nullptr; }

  // The program's own text, printf-style.
  void report(const char* format, ...) const __attribute__((format(printf, 2, 3)));
  // A text of the message table, in the report's language.
  void report(MessageId id) const {
    if (out != nullptr) out->text(message_text(out->language(), id));
  }
  // Bytes taken from the file or its name, as they are.
  void report_bytes(const void* data, size_t n) const {
    if (out != nullptr) out->bytes(data, n);
  }
  void report_bytes(std::string_view bytes) const {
    if (out != nullptr) out->bytes(bytes);
  }
  // "<name>:\t", which begins most report lines.
  void report_name() const {
    if (out != nullptr) out->bytes(name).text(":\t");
  }
  // The label after the name, then its tab: own text, bytes from the file
  // (a brand, a machine code) and own text again. With a report, the facts
  // keep the label as the line shows it.
  void report_label(std::string_view text, std::string_view bytes = {},
                    std::string_view tail = {}) const;
  // With a report, the facts keep an item the line shows (an Exif text,
  // up to its zero byte) under its own name.
  void keep_item(std::string_view item, std::string_view value) const {
    if (out != nullptr) facts.items.push_back({item, std::string(value)});
  }
  // The verdict that ends most report lines.
  void report_verdict() const {
    if (out != nullptr) out->text(facts.status == Verdict::Ok ? "OK\n" : "BAD\n");
  }
};

using ProbeFunction = bool (*)(ProbeContext& ctx);

// Offers the bytes to the readers in order. True when one took them.
// Programs ("MZ") are never taken for pictures.
bool identify(ProbeContext& ctx);
