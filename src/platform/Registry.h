// The machine's registry (HKEY_LOCAL_MACHINE) on Linux: one text file in the format of a
// Windows registry export, named by QVW_REGISTRY. Keys are sections
// ("[HKEY_LOCAL_MACHINE\Software\NVX\Quorvel\Remote]"), values are string lines
// ("Name"="text", with \\ and \" escaped) or integer lines ("Name"=dword:0000002a). Key
// and value names compare without regard to case.
//
// The entry program and its companion both change the file, so every change takes an
// exclusive flock on "<file>.lock", re-reads the file, applies its change and writes
// the whole file back through a temporary file and a rename; readers take the lock
// shared. A reader therefore always sees a complete file, and two writers never lose
// each other's values.
//
// The three failures the settings code tells apart map to: the key is absent
// (KeyAbsent), no registry access is possible (NoAccess: the file or its folder cannot be
// read or locked, or the file is not a registry export), and a value of another type than
// asked (WrongType). Keys are never created unless the caller asks for it.
#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <vector>

namespace qvw {

enum class RegStatus {
    Ok,
    KeyAbsent,   // the key does not exist
    ValueAbsent, // the key exists but holds no value of that name
    WrongType,   // the value exists with another type than the one asked for
    NoAccess,    // the registry file or its folder cannot be read or locked, or is damaged
    WriteFailed, // the changed file could not be written; the registry is unchanged
};

struct RegValue {
    enum class Type {
        String, // "Name"="text" (also read from hex(1): lines)
        Dword,  // "Name"=dword:0000002a
        Other,  // any other type (binary, multi-string, ...): kept as written, never read
    };
    Type type = Type::String;
    QString text;      // String: the text
    quint32 dword = 0; // Dword: the number
    QString raw;       // Other: the data part as written in the file

    static RegValue string(const QString& text);
    static RegValue number(quint32 value);
    bool operator==(const RegValue&) const = default;
};

struct RegNamedValue {
    QString name;
    RegValue value;
};

// Whether a write may create the key it writes into.
enum class KeyMode {
    MustExist, // the key must exist already (KeyAbsent otherwise)
    Create,    // the key and its parents are created when missing
};

// Several changes that are applied under one lock and written in one rewrite: either all
// of them take effect or none does. Each change sees the ones before it.
class RegEdit {
public:
    RegEdit& createKey(const QString& key);
    // Deletes the key with all its sub-keys; a missing key is KeyAbsent only when
    // `mustExist` is set.
    RegEdit& deleteKey(const QString& key, bool mustExist = false);
    RegEdit& setValue(const QString& key, const QString& name, const RegValue& value,
                      KeyMode mode = KeyMode::MustExist);
    RegEdit& setString(const QString& key, const QString& name, const QString& text,
                       KeyMode mode = KeyMode::MustExist);
    RegEdit& setDword(const QString& key, const QString& name, quint32 value, KeyMode mode = KeyMode::MustExist);
    // A missing value is ValueAbsent.
    RegEdit& deleteValue(const QString& key, const QString& name);

    bool createsKeys() const;
    bool isEmpty() const { return m_ops.empty(); }

    struct Op {
        enum class Kind { CreateKey, DeleteKey, SetValue, DeleteValue };
        Kind kind;
        QString key;
        QString name;
        RegValue value;
        KeyMode mode = KeyMode::MustExist;
        bool mustExist = false;
    };
    const std::vector<Op>& ops() const { return m_ops; }

private:
    std::vector<Op> m_ops;
};

// One access to the registry file. Key paths are written as in the original
// ("\Software\NVX\Quorvel\Remote"); a leading "HKEY_LOCAL_MACHINE\" is allowed. The
// program runs in the 32-bit view, so "\Software\Wow6432Node\X" names the same key as
// "\Software\X".
class Registry {
public:
    // Empty path: the machine's registry (qvw::env::registryPath()).
    explicit Registry(const QString& filePath = QString());

    const QString& filePath() const { return m_path; }
    QString lockPath() const { return m_path + QStringLiteral(".lock"); }

    // Ok when the key exists (also when only sub-keys of it are stored), else KeyAbsent.
    RegStatus keyExists(const QString& key) const;
    RegStatus readValue(const QString& key, const QString& name, RegValue* out) const;
    // WrongType for a value that is not a string.
    RegStatus readString(const QString& key, const QString& name, QString* out) const;
    // WrongType for a value that is not a dword.
    RegStatus readDword(const QString& key, const QString& name, quint32* out) const;
    // Every value of the key in stored order (empty list for a key without values).
    RegStatus readKey(const QString& key, QList<RegNamedValue>* out) const;

    RegStatus apply(const RegEdit& edit);
    RegStatus writeString(const QString& key, const QString& name, const QString& text,
                          KeyMode mode = KeyMode::MustExist);
    RegStatus writeDword(const QString& key, const QString& name, quint32 value, KeyMode mode = KeyMode::MustExist);
    RegStatus createKey(const QString& key);
    RegStatus deleteKey(const QString& key);

    // How long an access waits for the other program's lock before it reports NoAccess
    // (milliseconds, process-wide; 0 tries once). The lock is only ever held for the
    // few milliseconds of one read or rewrite.
    static void setLockTimeoutMs(int ms);
    static int lockTimeoutMs();

private:
    QString m_path;
};

} // namespace qvw
