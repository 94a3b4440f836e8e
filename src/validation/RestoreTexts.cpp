// The shared messages of restoring validation files; see RestoreTexts.h.
#include "validation/RestoreTexts.h"

#include "shell/Settings.h"

namespace qvw::validation::texts {

// The name comes first and nothing is added around it, so a name given with a path keeps its path
// in the message.
QString notAZipFile(const QString& name) { return name + QStringLiteral(" is not a valid ZIP file"); }

// The br argument goes between the two sentences, so the command's "\r" and the browser's "\r\n"
// give the same text broken the way each caller shows it.
QString unzipProgramMissing(const QString& br)
{
    return QStringLiteral("PKUNZIP.EXE is missing from your program directory.") + br
           + QStringLiteral("Validation files cannot be restored without it.");
}

QString transactionFilesPresent(const QString& br)
{
    return QStringLiteral("Your Quorvel Remote For Windows validation directory contains") + br
           + QStringLiteral("one or more transaction files.  It is NOT SAFE to proceed with") + br
           + QStringLiteral("restoring validation files from another location.");
}

QString unableToRestore() { return QStringLiteral("Unable to restore validation files at this time."); }

// The exit code is printed as a plain decimal, so a code of 11 gives "PKUNZIP Error #11.".
QString unzipError(int code) { return QStringLiteral("PKUNZIP Error #") + QString::number(code) + QLatin1Char('.'); }

// Problem::None and any value outside the three cases fall through to the empty string, so a set
// with no problem yields no text.
QString setProblem(const SetCheck& check)
{
    switch (check.problem) {
    case SetCheck::Problem::None:
        break;
    case SetCheck::Problem::MissingFiles:
        // The file in parentheses is whatever check.fileName holds; when it is empty the text ends
        // in "().".
        return QStringLiteral("The archive is missing one or more of the Quorvel files needed for validation (")
               + check.fileName + QStringLiteral(").");
    case SetCheck::Problem::NotAValidationFile:
        return check.fileName + QStringLiteral(" in the archive is not a usable Quorvel validation file.");
    }
    return QString();
}

QString replaceFailure(const QString& fileName, int status)
{
    // For example, ("YClient.LF", 85) gives "YClient.LF could not be replaced (Btrieve status
    // 85).".
    return fileName + QStringLiteral(" could not be replaced (Btrieve status ") + QString::number(status)
           + QStringLiteral(").");
}

QString workFolderFailure(const QString& masterDir, const QString& reason)
{
    return QStringLiteral("A work folder cannot be made in ") + masterDir + QStringLiteral(" (") + reason
           + QStringLiteral(").");
}

// masterDir ends the first line, so the break falls between the directory and "at another
// workstation".
QString restoreBusy(const QString& masterDir, const QString& br)
{
    return QStringLiteral("Validation files are being restored into ") + masterDir + br
           + QStringLiteral("at another workstation.  Please try this operation again later.");
}

QString safetyCopyFailure()
{
    // Unlike the texts that take br, this one and undoFailure() always break their lines with
    // "\r", whichever caller shows them.
    return QStringLiteral("Quorvel Remote For Windows was unable to make backup copies") + QStringLiteral("\r")
           + QStringLiteral("of your current validation files.  Make sure that no one is currently") + QStringLiteral("\r")
           + QStringLiteral("accessing the files, then try this operation again.");
}

QString restored(const QString& br)
{
    return QStringLiteral("Quorvel Remote For Windows validation") + br
           + QStringLiteral("files have been successfully restored.");
}

QString undoFailure()
{
    // supportSuffix() from the shell settings is appended straight after the second line, with no
    // break added here.
    return QStringLiteral("An error occured while returning your") + QStringLiteral("\r")
           + QStringLiteral("validation files to their original state.") + supportSuffix();
}

} // namespace qvw::validation::texts
