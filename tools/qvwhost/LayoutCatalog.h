// Which record layout a file has, told by its name (without regard to case) and its
// record length, for the dump command. One row per kind of file: a file whose name
// matches a row's pattern and whose records have that row's length is read by that
// layout; any other file is shown as raw bytes. A new kind of file (the exported batch
// pair, the tracking file) is one more row in LayoutCatalog.cpp.
#pragma once

#include "data/HostLayouts.h"

#include <QString>
#include <span>

namespace qvw::qvwhost {

struct CatalogEntry {
    const char* pattern;             // file-name wildcard ("*" and "?"), case ignored
    const layout::FileLayout* layout;
    const char* contents;            // what the records are ("clients")
};

// Every row, in the order they are tried.
std::span<const CatalogEntry> layoutCatalog();

// The row for a file of that name whose records are `recordLength` bytes; nullptr when
// none fits.
const CatalogEntry* findLayout(const QString& fileName, int recordLength);

// The rows whose pattern matches the name, whatever their record length (to tell "known
// name, other record length" from "unknown file").
const CatalogEntry* findLayoutByName(const QString& fileName);

} // namespace qvw::qvwhost
