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
//   "KESENOT-ENC1" | set id (16) | salt (16) | Argon2id operations (8, little-endian) | memory in bytes (8)
//   | secretstream header (24) | chunks of at most 64 KiB of content, each with its 17-byte tag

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

    QByteArray setId;
    QByteArray salt;
    KeyCost cost;

    // A new set id and salt.
    static SealHeader fresh(const KeyCost& cost);
    // The same set with a new salt, for a new password.
    SealHeader withNewSalt() const;
    QByteArray bytes() const;
    bool operator==(const SealHeader&) const = default;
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
    static QByteArrayView magic() { return "KESENOT-ENC1"; }
    static Kind kindOf(QByteArrayView content, SealHeader* header = nullptr);

    // The key of the files with 'header' for this password; null when libsodium could not derive it (out of
    // memory).
    static std::unique_ptr<SetKey> deriveKey(QByteArrayView password, const SealHeader& header);

    static QByteArray seal(const SetKey& key, QByteArrayView plain);
    // The plain content, or nothing when the file is not one of this key's (wrong password, another set,
    // a changed or missing byte).
    static std::optional<QByteArray> open(const SetKey& key, QByteArrayView content);
};
