// qvw_mktemplates: writes the empty batch templates "Trin.rm" and "Desc.rm" into the
// program folder given on the command line. The build runs it; a new batch is a copy of
// the two files, which carry the records' lengths and keys.
#include "data/BatchLayouts.h"
#include "recman/Status.h"

#include <QDir>
#include <QString>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: qvw_mktemplates PROGRAM-FOLDER\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "qvw_mktemplates: cannot create the folder %s\n", argv[1]);
        return 1;
    }
    QString failed;
    const int status = qvw::layout::createBatchTemplates(dir, &failed);
    if (status != qvw::recman::Ok) {
        std::fprintf(stderr, "qvw_mktemplates: %s could not be created: status %d, %s\n",
                     qPrintable(failed), status, qvw::recman::statusText(status));
        return 1;
    }
    return 0;
}
