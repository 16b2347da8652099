#include "SealedFile.h"

#include <sodium.h>

#include <QElapsedTimer>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr qsizetype kChunk = 64 * 1024;
constexpr qsizetype kStreamHeader = crypto_secretstream_xchacha20poly1305_HEADERBYTES;
constexpr qsizetype kTag = crypto_secretstream_xchacha20poly1305_ABYTES;
// The family of the magic without its version digit: a later version's file is told from a damaged one.
constexpr QByteArrayView kFamily = "KESENOT-ENC";
// Memory of one derivation; the number of passes is what the tuning sets.
constexpr quint64 kMemoryBytes = 128ull * 1024 * 1024;
// Beyond this a header is not one this program wrote: refused before any work is spent on it.
constexpr quint64 kMaxOperations = 64;

bool initialised()
{
    static const bool ok = sodium_init() >= 0;
    return ok;
}

static_assert(SecretKey::kSize == crypto_secretstream_xchacha20poly1305_KEYBYTES);
static_assert(SealHeader::kSaltSize == crypto_pwhash_SALTBYTES);

QByteArray randomBytes(int size)
{
    QByteArray out(size, Qt::Uninitialized);
    randombytes_buf(out.data(), size_t(size));
    return out;
}

bool derive(QByteArrayView password, const QByteArray& salt, const KeyCost& cost, unsigned char* key)
{
    return initialised() && crypto_pwhash(key, SecretKey::kSize, password.data(), quint64(password.size()),
                                          reinterpret_cast<const unsigned char*>(salt.constData()), cost.operations,
                                          size_t(cost.memoryBytes), crypto_pwhash_ALG_ARGON2ID13) == 0;
}

} // namespace

KeyCost KeyCost::tuned(double seconds)
{
    // A derivation costs a fixed part (taking and touching the memory) and a part per pass: one and two passes
    // are timed, three times each, and their medians choose the passes that make up the time asked for, so a
    // moment of load does not decide the cost for years. Never fewer passes than libsodium's moderate limit.
    SecretKey probe;
    const QByteArray salt(SealHeader::kSaltSize, '\0');
    const auto median = [&](quint64 passes) -> std::optional<double> {
        std::array<double, 3> times{};
        for (double& time : times) {
            QElapsedTimer timer;
            timer.start();
            if (!derive("probe", salt, {passes, kMemoryBytes}, probe.bytes()))
                return std::nullopt;
            time = timer.nsecsElapsed() / 1e9;
        }
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    };
    const quint64 floor = crypto_pwhash_OPSLIMIT_MODERATE;
    const std::optional<double> one = median(1);
    const std::optional<double> two = median(2);
    if (!one || !two)
        return {floor, kMemoryBytes};
    const double perPass = std::max(*two - *one, 1e-3);
    const double fixed = std::max(*one - perPass, 0.0);
    // Clamped before it becomes a count: on a machine whose fixed part alone takes longer, the passes would come
    // out below zero.
    const double passes = std::clamp((seconds - fixed) / perPass + 0.5, double(floor), double(kMaxOperations));
    return {quint64(passes), kMemoryBytes};
}

SecretKey::SecretKey() : m_bytes(new unsigned char[kSize]())
{
    // Kept out of swap where the system allows it; wiped either way.
    m_locked = initialised() && sodium_mlock(m_bytes.get(), kSize) == 0;
}

SecretKey::~SecretKey()
{
    if (m_locked)
        sodium_munlock(m_bytes.get(), kSize); // wipes as it unlocks
    else
        wipe();
}

void SecretKey::wipe()
{
    sodium_memzero(m_bytes.get(), kSize);
}

SealHeader SealHeader::fresh(const KeyCost& cost)
{
    initialised();
    return {randomBytes(kIdSize), randomBytes(kSaltSize), cost};
}

SealHeader SealHeader::withNewSalt() const
{
    initialised();
    return {setId, randomBytes(kSaltSize), cost};
}

QByteArray SealHeader::bytes() const
{
    QByteArray out;
    out.reserve(kSize);
    out.append(SealedFile::magicOf(version));
    out.append(setId);
    out.append(salt);
    char number[8];
    qToLittleEndian(cost.operations, number);
    out.append(number, 8);
    qToLittleEndian(cost.memoryBytes, number);
    out.append(number, 8);
    return out;
}

QByteArray SealBinding::bytes() const
{
    QByteArray out;
    char number[8];
    qToLittleEndian(generation, number);
    out.append(number, 8);
    out.append(char(quint8(fileName.size())));
    out.append(fileName);
    out.append(char(quint8(rules.size())));
    out.append(rules);
    return out;
}

SealedFile::Kind SealedFile::kindOf(QByteArrayView content, SealHeader* header, std::optional<SealBinding>* binding)
{
    if (!content.startsWith(kFamily))
        return Kind::Plain;
    int version = 0;
    for (int v : {1, SealHeader::kVersion}) {
        if (content.startsWith(magicOf(v)))
            version = v;
    }
    if (version == 0)
        return Kind::UnknownVersion;
    if (content.size() < SealHeader::kSize + kStreamHeader + kTag)
        return Kind::Damaged;
    qsizetype at = magic().size();
    SealHeader h;
    h.version = version;
    h.setId = content.sliced(at, SealHeader::kIdSize).toByteArray();
    at += SealHeader::kIdSize;
    h.salt = content.sliced(at, SealHeader::kSaltSize).toByteArray();
    at += SealHeader::kSaltSize;
    h.cost.operations = qFromLittleEndian<quint64>(content.data() + at);
    h.cost.memoryBytes = qFromLittleEndian<quint64>(content.data() + at + 8);
    // Only a cost within what this program tunes between: no more memory than its one amount and no more passes
    // than its tuning chooses. Anything above would make every try of a password cost what the header asks (a
    // crafted one asked for a gigabyte and forty seconds), so it is refused before any derivation.
    if (h.cost.operations < crypto_pwhash_OPSLIMIT_MIN || h.cost.operations > kMaxOperations ||
        h.cost.memoryBytes < crypto_pwhash_MEMLIMIT_MIN || h.cost.memoryBytes > kMemoryBytes)
        return Kind::Damaged;
    std::optional<SealBinding> b;
    if (version >= 2) {
        at = SealHeader::kSize;
        // The binding's texts are counted by one byte each; a file too short for what they say is cut.
        const auto text = [&](QByteArray* out) {
            if (at >= content.size())
                return false;
            const qsizetype size = quint8(content[at]);
            if (content.size() - at - 1 < size)
                return false;
            *out = content.sliced(at + 1, size).toByteArray();
            at += 1 + size;
            return true;
        };
        b.emplace();
        if (content.size() - at < 8)
            return Kind::Damaged;
        b->generation = qFromLittleEndian<quint64>(content.data() + at);
        at += 8;
        if (!text(&b->fileName) || !text(&b->rules) || content.size() - at < kStreamHeader + kTag)
            return Kind::Damaged;
    }
    if (header)
        *header = h;
    if (binding)
        *binding = std::move(b);
    return Kind::Sealed;
}

std::unique_ptr<SetKey> SealedFile::deriveKey(QByteArrayView password, const SealHeader& header)
{
    auto key = std::make_unique<SetKey>();
    key->header = header;
    if (!derive(password, header.salt, header.cost, key->key.bytes()))
        return nullptr;
    return key;
}

QByteArray SealedFile::seal(const SetKey& key, const SealBinding& binding, QByteArrayView plain)
{
    initialised();
    SealHeader current = key.header;
    current.version = SealHeader::kVersion;
    Q_ASSERT(binding.fileName.size() <= SealBinding::kMaxText && binding.rules.size() <= SealBinding::kMaxText);
    const QByteArray header = current.bytes() + binding.bytes();
    const qsizetype chunks = std::max<qsizetype>(1, (plain.size() + kChunk - 1) / kChunk);
    QByteArray out(header.size() + kStreamHeader + plain.size() + chunks * kTag, Qt::Uninitialized);
    std::memcpy(out.data(), header.constData(), size_t(header.size()));
    auto* stream = reinterpret_cast<unsigned char*>(out.data()) + header.size();
    crypto_secretstream_xchacha20poly1305_state state;
    crypto_secretstream_xchacha20poly1305_init_push(&state, stream, key.key.bytes());
    unsigned char* to = stream + kStreamHeader;
    const auto* from = reinterpret_cast<const unsigned char*>(plain.data());
    for (qsizetype i = 0; i < chunks; ++i) {
        const qsizetype size = std::min(kChunk, plain.size() - i * kChunk);
        const bool last = i == chunks - 1;
        unsigned long long written = 0;
        // The header and the binding go with every chunk as additional data, so no byte of them can change
        // unnoticed.
        crypto_secretstream_xchacha20poly1305_push(
            &state, to, &written, from + i * kChunk, size_t(size),
            reinterpret_cast<const unsigned char*>(header.constData()), size_t(header.size()),
            last ? crypto_secretstream_xchacha20poly1305_TAG_FINAL : crypto_secretstream_xchacha20poly1305_TAG_MESSAGE);
        to += written;
    }
    sodium_memzero(&state, sizeof state);
    return out;
}

std::optional<SealedFile::Opened> SealedFile::open(const SetKey& key, QByteArrayView content, QByteArrayView fileName)
{
    SealHeader header;
    std::optional<SealBinding> binding;
    if (kindOf(content, &header, &binding) != Kind::Sealed || !header.sameKey(key.header))
        return std::nullopt;
    // Another file's data under this name (files exchanged or renamed) is not this file.
    if (binding && binding->fileName != fileName)
        return std::nullopt;
    const qsizetype headerSize = SealHeader::kSize + (binding ? binding->bytes().size() : 0);
    const QByteArrayView headerBytes = content.first(headerSize);
    const auto* stream = reinterpret_cast<const unsigned char*>(content.data()) + headerSize;
    crypto_secretstream_xchacha20poly1305_state state;
    if (crypto_secretstream_xchacha20poly1305_init_pull(&state, stream, key.key.bytes()) != 0)
        return std::nullopt;
    const unsigned char* from = stream + kStreamHeader;
    qsizetype left = content.size() - headerSize - kStreamHeader;
    QByteArray plain(left, Qt::Uninitialized);
    auto* to = reinterpret_cast<unsigned char*>(plain.data());
    qsizetype size = 0;
    bool final = false;
    while (left > 0 && !final) {
        const qsizetype piece = std::min(kChunk + kTag, left);
        unsigned long long read = 0;
        unsigned char tag = 0;
        if (crypto_secretstream_xchacha20poly1305_pull(&state, to + size, &read, &tag, from, size_t(piece),
                                                       reinterpret_cast<const unsigned char*>(headerBytes.data()),
                                                       size_t(headerBytes.size())) != 0) {
            sodium_memzero(plain.data(), size_t(plain.size()));
            return std::nullopt;
        }
        final = tag == crypto_secretstream_xchacha20poly1305_TAG_FINAL;
        size += qsizetype(read);
        from += piece;
        left -= piece;
    }
    sodium_memzero(&state, sizeof state);
    // A file cut after a whole chunk, or with bytes after its last one, is not what was sealed.
    if (!final || left != 0) {
        sodium_memzero(plain.data(), size_t(plain.size()));
        return std::nullopt;
    }
    plain.truncate(size);
    return Opened{std::move(plain), std::move(binding)};
}
