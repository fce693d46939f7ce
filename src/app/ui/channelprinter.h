#pragma once

#include "channels/channelprinttable.h"

class QPrinter;

namespace zr {

/// Lays the channel list out as a table and prints it on `printer`
/// (honouring the page range chosen in the print dialog).
void printChannelTable(const ChannelPrintTable &table, QPrinter &printer, Language lang);

} // namespace zr
