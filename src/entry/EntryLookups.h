// The entry's view of the validation files: the in-memory lookup lists, the raw record
// handles of the client, case and employee files, and the rate files, all made ready by
// BuildLookupLists at start-up and used until the program ends. Restoring validation
// files closes them all (close) and builds them again.
#pragma once

#include "entry/LookupLists.h"
#include "entry/RateFiles.h"
#include "entry/ValidationFiles.h"

#include <QString>
#include <functional>

namespace qvw {
class TQVWDataMod;
}

namespace qvw::entry {

// The master validation directory is the data module's (TQVWDataMod::masterDir).
struct BuildOptions {
    bool hideClosedCases = false; // "HideClosedCases" as read at start-up
    // The diagnostic first command-line parameter "X": skip the code lists and the case
    // lists.
    bool skipCodeAndCaseLists = false;
    // The numbered start-up checkpoints 01-13 ("About to create grouping code list
    // (01)" ...); the start-up decides whether each is shown.
    std::function<void(int number, const QString& text)> checkpoint;
};

class EntryLookups {
public:
    LookupLists lists;
    ValidationFiles files;
    RateFiles rates;

    // BuildLookupLists, in this order:
    //  1. the code table (the data module's Codes_, index 3): grouping, narrative, task,
    //     activity and expense code lists;
    //  2. the case file (slot 2): the case lists; fewer than six keys is refused, exactly
    //     six is the older host format;
    //  3. the client file (slot 1): ClientNameList; fewer than four keys is refused;
    //  4. the employee file (slot 3); fewer than four keys is refused;
    //  5. the rate files; when they cannot be opened that is shown and the build goes on.
    // Every failure of steps 1-4 is shown (error box) and gives false; start-up then ends
    // the program. Anything built before is closed first.
    bool BuildLookupLists(TQVWDataMod& dm, const BuildOptions& options);

    // Closes the handles and the rate files and empties the lists. `note` receives the
    // rate files' closing notes ("closed YEMRT", "closed YGRATE").
    void close(const std::function<void(const QString&)>& note = {});

    // The case file has exactly six keys (the older host format).
    bool olderHostFormat() const { return files.olderHostFormat(); }

private:
    bool buildCodeLists(TQVWDataMod& dm, const BuildOptions& options);
    bool buildCaseLists(const QString& masterDir, const BuildOptions& options);
    bool buildClientList(const QString& masterDir, const BuildOptions& options);
    bool openEmployeeFile(const QString& masterDir);
};

} // namespace qvw::entry
