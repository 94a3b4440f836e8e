// hh: the help viewer. Shows the HTML help file given as its argument ("QVWR.CHM") in a
// window of its own; the entry program starts it and does not wait for it.
#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QTextBrowser>
#include <QUrl>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Quorvel Remote Help"));
    const QStringList args = QApplication::arguments().mid(1);
    if (args.isEmpty()) {
        QMessageBox::critical(nullptr, QStringLiteral("Quorvel Remote Help"), QStringLiteral("No help file was given."));
        return 2;
    }
    const QFileInfo file(args.first());
    if (!file.isFile() || !file.isReadable()) {
        QMessageBox::critical(nullptr, QStringLiteral("Quorvel Remote Help"),
                              QStringLiteral("The help file %1 cannot be opened.").arg(file.absoluteFilePath()));
        return 1;
    }
    QTextBrowser browser;
    browser.setObjectName(QStringLiteral("helpBrowser"));
    browser.setWindowTitle(QStringLiteral("Quorvel Remote Help"));
    browser.setOpenExternalLinks(true);
    // The file keeps its ".CHM" name, so its kind is said, not guessed from the name.
    browser.setSource(QUrl::fromLocalFile(file.absoluteFilePath()), QTextDocument::HtmlResource);
    browser.resize(760, 600);
    browser.show();
    return QApplication::exec();
}
