#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <memory>
#include <optional>

// The strong protection of an at-rest file: a short header, then the plain content sealed with a key derived
// from the password (Argon2id, XChaCha20-Poly1305 secretstream, both libsodium). The header is bound to the
// content, so a changed byte anywhere makes the file refuse to open.
//
//   "KESENOT-ENC2" | set id (16) | salt (16) | Argon2id operations (8, little-endian) | memory in bytes (8)
//   | generation (8, little-endian) | name length (1) | file name | rules length (1) | regional rules
//   | secretstream header (24) | chunks of at most 64 KiB of content, each with its 17-byte tag
//
// Everything before the secretstream header goes with every chunk as additional data. The first version,
// "KESENOT-ENC1", had no binding (the stream header follows the memory field); it is still read, and a set of it
// is written in the second version at its next save.

// What one key derivation costs; stored in every header, so a set opens with the cost it was sealed with.
struct KeyCost
{
    quint64 operations = 0;
    quint64 memoryBytes = 0;
    // The cost that takes about 'seconds' on this machine, at a fixed amount of memory.
    static KeyCost tuned(double seconds = 0.5);
    bool operator==(const KeyCost&) const = default;
};

// Key bytes in memory that is locked against swapping and wiped when the key goes.
class SecretKey
{
public:
    static constexpr std::size_t kSize = 32;
    SecretKey();
    ~SecretKey();
    SecretKey(const SecretKey&) = delete;
    SecretKey& operator=(const SecretKey&) = delete;

    unsigned char* bytes() { return m_bytes.get(); }
    const unsigned char* bytes() const { return m_bytes.get(); }
    void wipe();

private:
    std::unique_ptr<unsigned char[]> m_bytes;
    bool m_locked = false;
};

// What the five files of one encrypted set share.
struct SealHeader
{
    static constexpr int kIdSize = 16;
    static constexpr int kSaltSize = 16;
    static constexpr int kSize = 12 + kIdSize + kSaltSize + 8 + 8;
    static constexpr int kVersion = 2;

    QByteArray setId;
    QByteArray salt;
    KeyCost cost;
    // The format's version the file was written in; files are always written in the current one.
    int version = kVersion;

    // A new set id and salt.
    static SealHeader fresh(const KeyCost& cost);
    // The same set with a new salt, for a new password.
    SealHeader withNewSalt() const;
    QByteArray bytes() const;
    // Whether a key derived for one opens files of the other: the version does not take part.
    bool sameKey(const SealHeader& other) const
    {
        return setId == other.setId && salt == other.salt && cost == other.cost;
    }
    bool operator==(const SealHeader&) const = default;
};

// What ties one sealed file to its place: its own name, the save of the set it was written in (one counter for
// the five files, raised by every save) and the regional rules (the settings file's two lines) its amounts and
// dates are written with. Readable without the key, but authenticated with the content.
struct SealBinding
{
    static constexpr int kMaxText = 255;
    QByteArray fileName;
    quint64 generation = 0;
    QByteArray rules;
    QByteArray bytes() const;
    bool operator==(const SealBinding&) const = default;
};

// The key of an encrypted set, with the header it was derived for.
struct SetKey
{
    SealHeader header;
    SecretKey key;
};

class SealedFile
{
public:
    enum class Kind
    {
        Plain,          // not sealed: a scrambled file
        Sealed,         // a header this version reads
        UnknownVersion, // sealed by a later version
        Damaged         // a sealed file cut short or with a header that cannot be right
    };
    // The magic of the version written now.
    static QByteArrayView magic() { return magicOf(SealHeader::kVersion); }
    static QByteArrayView magicOf(int version) { return version == 1 ? "KESENOT-ENC1" : "KESENOT-ENC2"; }
    // What a file is, with its header and (from the second version on) its binding.
    static Kind kindOf(QByteArrayView content, SealHeader* header = nullptr,
                       std::optional<SealBinding>* binding = nullptr);

    // The key of the files with 'header' for this password; null when libsodium could not derive it (out of
    // memory).
    static std::unique_ptr<SetKey> deriveKey(QByteArrayView password, const SealHeader& header);

    static QByteArray seal(const SetKey& key, const SealBinding& binding, QByteArrayView plain);
    struct Opened
    {
        QByteArray plain;
        // None for a file of the first version.
        std::optional<SealBinding> binding;
    };
    // The plain content and what it is bound to, or nothing when the file is not one of this key's (wrong
    // password, another set, a changed or missing byte) or is bound to another name than 'fileName'.
    static std::optional<Opened> open(const SetKey& key, QByteArrayView content, QByteArrayView fileName);
};
