// TDM, the data module of the inquiry views: read-only tables over the host files in the
// master validation directory (the database alias QVWMAS of the original).
//
//   Client  YCLIENT  yclient.lf   client view (indexes "1" code, "3" name)
//   Case    YCASE    ycase.lf     case view (indexes "1", "3", "4", "5", "6")
//   Bill    BILLS    bill.lf      accounts receivable (indexes "1", "3")
//   Codes   SIMPLE   YTable.lf    code tables
//
// The views set the table names ("yclient.lf;RES:YCLIENT", or a full path) and indexes
// and open the tables; a name without a folder is found in the master directory.
#pragma once

#include "data/TitanTable.h"

#include <QObject>
#include <QString>

namespace qvw {

class TDM : public QObject {
    Q_OBJECT
public:
    explicit TDM(QObject* parent = nullptr);
    ~TDM() override;

    TitanTable Client;
    TitanTable Case;
    TitanTable Bill;
    TitanTable Codes;

    // The master validation directory, where table names without a folder lie. Tables
    // that are open keep their files until they are closed and opened again.
    void setMasterDir(const QString& dir);
    const QString& masterDir() const { return m_masterDir; }

    // The standard table names in the master directory.
    QString clientTableName() const;
    QString caseTableName() const;
    QString billTableName() const;
    QString codesTableName() const;

    void closeAll();

private:
    TitanTable* m_tables[4];
    QString m_masterDir;
};

} // namespace qvw
