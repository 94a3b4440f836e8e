// The messages of restoring validation files that the restore command and the folder
// browser share. The command breaks lines with "\r", the browser with "\r\n"; each text
// takes the break its caller uses.
#pragma once

#include "validation/RestoreSession.h"

#include <QString>

namespace qvw::validation::texts {

// "<name> is not a valid ZIP file"
QString notAZipFile(const QString& name);
// "PKUNZIP.EXE is missing from your program directory." <br> "Validation files cannot be
// restored without it."
QString unzipProgramMissing(const QString& br);
// "Your Quorvel Remote For Windows validation directory contains" ... "from another
// location." (without the support line, which the callers add in their own way)
QString transactionFilesPresent(const QString& br);
QString unableToRestore(); // "Unable to restore validation files at this time."
// "PKUNZIP Error #<code>."
QString unzipError(int code);
// Why a new set is not taken (the lines after unableToRestore()).
QString setProblem(const SetCheck& check);
// A file that could not be replaced: "<name> could not be replaced (Btrieve status <n>)."
QString replaceFailure(const QString& fileName, int status);
// The work folder could not be made.
QString workFolderFailure(const QString& masterDir, const QString& reason);
// Another station is restoring into the directory.
QString restoreBusy(const QString& masterDir, const QString& br);
// "Quorvel Remote For Windows was unable to make backup copies" ...
QString safetyCopyFailure();
// "Quorvel Remote For Windows validation" <br> "files have been successfully restored."
QString restored(const QString& br);
// "An error occured while returning your" "\r" "validation files to their original state."
// and the support line.
QString undoFailure();

} // namespace qvw::validation::texts
