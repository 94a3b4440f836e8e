// The search by criteria of the client and case views: the fields each view offers,
// how a value typed for a field matches a record (from the start of the field, letter
// case ignored), and the scan that collects the matching records into the selection.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

namespace qvw {
class TitanTable;
namespace layout {
struct Field;
}
} // namespace qvw

namespace qvw::views {

class ViewSelection;

struct CriteriaField {
    QString name;                                  // as the filter dialog lists it
    std::function<QString(const QByteArray&)> text; // the field's value in a record
    QStringList choices;                           // fixed values to choose from (empty: typed)
    const layout::Field* raw = nullptr;            // a text field read as it is stored: `text` is
                                                   // its bytes, trimmed, so it matches on the bytes
};

// Sales Tax of a case searched for by "Yes" (some sales tax) or "No" (none).
QString caseSalesTaxYesNo(const QByteArray& record);

const std::vector<CriteriaField>& clientCriteriaFields();
const std::vector<CriteriaField>& caseCriteriaFields();

// A value for one field; an empty value places no condition.
struct Criterion {
    int field = -1; // into the view's field list
    QString value;
};
using Criteria = std::vector<Criterion>;

// True when every criterion with a value matches: the field's value, blanks trimmed,
// starts with the criterion's value (blanks trimmed), letter case ignored.
bool matchesCriteria(const std::vector<CriteriaField>& fields, const Criteria& criteria, const QByteArray& record);
// True when no criterion has a value.
bool criteriaEmpty(const Criteria& criteria);

// matchesCriteria prepared once for a whole file: the values trimmed and case-folded, and
// the text fields compared on the record's bytes without making texts of them. Same
// answers as matchesCriteria.
class CriteriaMatcher {
public:
    CriteriaMatcher(const std::vector<CriteriaField>& fields, const Criteria& criteria);
    bool matches(const QByteArray& record) const;

private:
    struct OnBytes {
        int offset = 0;
        int length = 0;
        std::u16string folded; // the value, case-folded
    };
    struct OnText {
        const CriteriaField* field = nullptr;
        QString value;
    };
    std::vector<OnBytes> m_onBytes;
    std::vector<OnText> m_onText;
};

// Adds every record `table` shows (through its filter) that matches to `selection`, in
// the order of the file (the quickest to read); returns how many matched.
int collectMatches(TitanTable& table, const std::vector<CriteriaField>& fields, const Criteria& criteria,
                   ViewSelection& selection);

} // namespace qvw::views
