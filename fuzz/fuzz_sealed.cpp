// Encrypted at-rest files made of the input: whatever their bytes, they are told apart and refused, never
// opened wrongly; and any content sealed opens to itself.
#include "FuzzInput.h"
#include "store/SealedFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzInput in(data, size);
    // One key for the whole run, at the smallest cost: the format is what is tried here, not the derivation.
    static const std::unique_ptr<SetKey> key = SealedFile::deriveKey("fuzz", SealHeader::fresh(KeyCost{1, 8 * 1024}));

    SealHeader header;
    SealedFile::kindOf(in.bytes, &header);
    SealedFile::open(*key, in.bytes);
    // The input after a header of this key, so the stream itself is read.
    if (SealedFile::open(*key, key->header.bytes() + in.bytes))
        __builtin_trap(); // nothing but a sealed file opens: the chance of a forged tag is nil
    const std::optional<QByteArray> back = SealedFile::open(*key, SealedFile::seal(*key, in.bytes));
    if (!back || *back != in.bytes)
        __builtin_trap();
    return 0;
}
