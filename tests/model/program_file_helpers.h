// Sample documents and byte builders shared by the program file tests.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

class TZYRPanels;

// Three panels: one with three zones and a page of every kind spread over them (with content
// in every field the file holds), one without zones, one with no pages and a network link.
void BuildRichDocument(TZYRPanels& panels);

// Little-endian pieces of a program file, for hand-built expectations.
struct FileBytes {
  FileBytes& u8(uint8_t v);
  FileBytes& u16(uint16_t v);
  FileBytes& u32(uint32_t v);
  FileBytes& i32(int32_t v) { return u32(static_cast<uint32_t>(v)); }
  FileBytes& str(const QString& s);
  FileBytes& marker(const QByteArray& text, int width = 16);
  FileBytes& raw(const QByteArray& bytes);
  QByteArray bytes;
};
