// The rules of the settings dialog (TRegStuffF) and its list entry dialog (TAddDataF),
// kept apart from the windows so they run without any: what the dialog shows when it
// opens for a settings reason, the field rules (workstation ID, local drive, chosen list
// rows), the maintenance of the data and master directory lists, the save with its trace
// file and the cancel. The windows copy their controls into the public fields, call a
// rule, and show what it returns (where the focus goes, whether the dialog closes).
//
// Every message box goes through the program's prompter. The rules change the shell state
// (data/DataLocations.h) and the registry only in the save, the cancel and the first-time
// creation of the main key.
#pragma once

#include "data/DataLocations.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QFile;

namespace qvw {

// The controls of the settings dialog a rule can send the focus to.
enum class SettingsControl {
    None,       // the focus stays where it is
    WsidEB,     // workstation ID
    LocalDrvEB, // local drive letter
    NetonRG,    // where the programs are
    ValidateRG, // validation Yes/No
    DataCBP,    // data directory list
    MasterCBP,  // master directory list
    SaveBB,     // no check moved the focus
};
// The control's name ("WsidEB", ...; "" for None).
QString controlName(SettingsControl control);

// What the dialog does after a rule.
enum class DialogStep {
    Stay,       // it stays open, the focus goes to `focus`
    Close,      // it closes
    EndProgram, // the user chose to end the program
};

struct StepResult {
    DialogStep step = DialogStep::Stay;
    SettingsControl focus = SettingsControl::None;

    bool ok() const { return step == DialogStep::Stay && focus == SettingsControl::None; }
    static StepResult fine() { return {}; }
    static StepResult stay(SettingsControl focus) { return {DialogStep::Stay, focus}; }
};

// The text a list shows for an entry: description + "    |   " + path.
QString directoryDisplayText(const DirectoryEntry& entry);

// One directory list as the dialog edits it. `selected` is -1 only while the list is
// empty: loading, appending and removing always leave a row selected when there is one.
class DirectoryRows {
public:
    QList<DirectoryEntry> rows;
    int selected = -1;

    bool isEmpty() const { return rows.isEmpty(); }
    // The selected row; nullptr when there is none.
    const DirectoryEntry* current() const;
    // True when some row has a path.
    bool hasPath() const;
    // True when some row has a description or a path.
    bool hasText() const;
    // True when a row other than `exceptRow` holds `path` (trailing separators and "."
    // parts do not make a path different).
    bool holdsPath(const QString& path, int exceptRow) const;

    // Replaces the rows; row 0 becomes the selected one.
    void load(const QList<DirectoryEntry>& entries);
    // Appends a row and selects it.
    void append(const DirectoryEntry& entry);
    // Replaces the selected row (nothing when none is selected).
    void replaceSelected(const DirectoryEntry& entry);
    // Removes the selected row; the row before it becomes selected, or the first.
    void removeSelected();
    // The rows with the selected one moved to the top, the others in their order.
    QList<DirectoryEntry> selectedFirst() const;
};

// The trace file of a save: DataDir + "/TRACE" + ID + ".DAT", rewritten at each save,
// "Initialize" and then one line per checkpoint passed. Each line is written through at
// once, so the file shows how far a save got. When the file cannot be created, or there
// is no data directory to put it in, the save goes on without it.
class SettingsTrace {
public:
    SettingsTrace();
    ~SettingsTrace();
    SettingsTrace(const SettingsTrace&) = delete;
    SettingsTrace& operator=(const SettingsTrace&) = delete;

    // The trace of `workstationId` in `dataDir` (an existing file of any letter case).
    static QString pathFor(const QString& dataDir, const QString& workstationId);
    void open(const QString& dataDir, const QString& workstationId);
    void pass(int checkpoint);
    void close();
    bool isOpen() const;

private:
    std::unique_ptr<QFile> m_file;
};

// What the missing validation files dialog (TMissingValFilesForm) answered.
enum class MissingValidationChoice {
    ReEnter,       // back to the master directory list; nothing is saved
    FilesCopied,   // the files were brought in; the save goes on
    ValidationOff, // validation is set to No and the save goes on
};

// Leaving the path field of TAddDataF: the folder must exist or be created.
enum class PathAnswer {
    Accepted,      // the folder exists (now)
    ChooseAnother, // the user will choose another folder: back to the path field
    Declined,      // neither another folder nor the end of the program: the entry is dropped
    EndProgram,    // the user chose to end the program
};
PathAnswer checkEnteredPath(const QString& path, DirectoryList list);

// A path as TAddDataF takes it: an absolute one as typed; a relative one made absolute
// from `baseDir` (the program folder, which the programs make their current folder, or
// the running program's folder when empty), and "~" as the home folder, so the list
// never holds a path whose meaning depends on where the program happens to run.
QString absoluteEnteredPath(const QString& typed, const QString& baseDir);

// What TAddDataF's Save decides for a description and a path already accepted.
enum class EntryCheck {
    Ok,
    EmptyDescription, // the focus goes back to the description, without a message
    PathInUse,        // "Directory path already exists" has been shown
};
EntryCheck checkNewEntry(const DirectoryRows& rows, int editRow, const DirectoryEntry& entry);

// The caption of TAddDataF: "Add Data Directory to Remote " or "Edit Remote " followed by
// "Data Directory List" or "Master Directory List".
QString addDataCaption(DirectoryList list, bool edit);

// True when the data directory holds the batch file "trin" + ID + ".rm" with at least one
// record (read through the record manager; a file that cannot be read holds none).
bool batchHoldsRecords(const QString& dataDir, const QString& workstationId);

class SettingsDialogRules {
public:
    explicit SettingsDialogRules(ShellState& state = shellState());

    // ---- what the dialog shows; the window copies its controls in and out
    QString wsid;       // WsidEB
    QString localDrive; // LocalDrvEB
    int neton = -1;     // NetonRG: 0 local workstation drive, 1 network drive, -1 none chosen
    int validate = -1;  // ValidateRG: 0 Yes, 1 No, -1 none chosen
    DirectoryRows data;
    DirectoryRows master;

    DirectoryRows& rowsOf(DirectoryList list) { return list == DirectoryList::Data ? data : master; }
    // The master group is usable only while validation is Yes.
    bool masterEnabled() const { return validate == 0; }
    // The workstation ID in force when the dialog opened.
    const QString& previousId() const { return m_previousId; }

    // ---- activation
    struct Activation {
        bool saveEnabled = false;                      // Save starts enabled (reason 1)
        SettingsControl focus = SettingsControl::None; // a missing directory's list, highlighted
        bool saveAtOnce = false;                       // reason 6: the save runs by itself
    };
    // Starts a showing for `reason` (0 on demand, 1/2/4/6 from the start-up check): the
    // first-time main key, the missing directory prompts, then the fields and both lists
    // from the shell state and the registry.
    Activation activate(int reason);

    // ---- field rules
    // Leaving the workstation ID field (and inside the save): the trimmed text must be
    // two characters A-Z or 0-9; a change away from an ID whose batch holds records must
    // be confirmed, and "No" puts the previous ID back.
    StepResult checkWorkstationId();
    // Leaving the local drive field: upper case; a letter after "F" must be confirmed
    // (No: back to the field; Cancel: end of the program).
    StepResult checkLocalDrive();
    // A row chosen in a list: its folder must exist or be created. False after the
    // refusal message.
    bool chooseRow(DirectoryList list, int row);
    // Delete with its question; true when the selected row was removed.
    bool deleteSelected(DirectoryList list);

    // ---- Save and Cancel
    // The checks in their order (each may stop the save with the focus on a control),
    // then the writes: aliases, batch files, data list, main values, master list. Close
    // when the save ran to its end (SettingsAccepted tells whether it was accepted).
    StepResult save();
    // Close, or Stay when the user chose to go back to the dialog.
    StepResult cancel();

    // ---- seams
    // The missing validation files dialog; the window installs TMissingValFilesForm.
    std::function<MissingValidationChoice(const QString& masterDir)> askMissingValidationFiles;
    // Whether the previous workstation's batch holds records (batchHoldsRecords).
    std::function<bool(const QString& dataDir, const QString& workstationId)> previousBatchHoldsRecords;
    // The start-up switch "D": the diagnostic boxes of activation and save.
    bool diagnostics = false;

    // The missing validation files dialog is offered once per run of the program.
    bool missingValidationOffered() const { return m_missingValOffered; }

private:
    StepResult saveChecks();
    void saveWrites();
    bool ensureBatchFile(const QString& prefix);
    void repairAlias(Alias alias, DirectoryList list);
    void diagnosticBox(const QString& text) const;

    ShellState& m_state;
    SettingsTrace m_trace;
    QString m_previousId;
    QString m_confirmedId;    // the ID whose change away from a batch was confirmed
    QString m_confirmedDrive; // the local drive letter after "F" that was confirmed
    bool m_missingValOffered = false;
};

} // namespace qvw
