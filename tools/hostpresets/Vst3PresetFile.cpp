#include "Vst3PresetFile.h"

#include "HostPresetState.h"
#include "Vst3ClassId.h"

#include "shell/PluginIdentity.h"

#include <juce_data_structures/juce_data_structures.h>

namespace
{
constexpr juce::int64 headerBytes = 48; // 'VST3', version, class ID, list offset
constexpr int formatVersion = 1;
constexpr int classIdBytes = 32;
constexpr int fxBankHeaderBytes = 160;           // an fxBank's fields up to its chunk (vstfxstore.h)
constexpr int fxBankReservedBytes = 4 + 4 + 124; // numPrograms, currentProgram, future
constexpr const char* wrapperDataIdentifier = "JUCEPrivateData";

void writeFourCC (juce::MemoryOutputStream& out, const char* id) { out.write (id, 4); }
void writeBigEndianFourCC (juce::MemoryOutputStream& out, const char* id) { out.writeIntBigEndian ((int) juce::ByteOrder::bigEndianInt (id)); }
}

juce::MemoryBlock Vst3PresetFile::create (const juce::MemoryBlock& processorState)
{
    const auto component = componentStateOf (processorState);
    const auto classId = Vst3ClassId::ofComponent();
    jassert (classId.length() == classIdBytes);

    // Numbers in the file layout are little-endian.
    juce::MemoryBlock file;
    {
        juce::MemoryOutputStream out (file, false);
        writeFourCC (out, "VST3");
        out.writeInt (formatVersion);
        out.write (classId.toRawUTF8(), (size_t) classIdBytes);
        out.writeInt64 (headerBytes + (juce::int64) component.getSize());
        out.write (component.getData(), component.getSize());

        writeFourCC (out, "List");
        out.writeInt (1);
        writeFourCC (out, "Comp");
        out.writeInt64 (headerBytes);
        out.writeInt64 ((juce::int64) component.getSize());
    }
    return file;
}

juce::MemoryBlock Vst3PresetFile::componentStateOf (const juce::MemoryBlock& processorState)
{
    // What the wrapper's getState writes, with VST2 replacement on: the
    // VST2 header, then the chunk inside a VST2 bank, in big-endian numbers.
    auto chunk = processorState;
    appendWrapperData (chunk);

    juce::MemoryBlock state;
    {
        juce::MemoryOutputStream out (state, false);
        writeBigEndianFourCC (out, "VstW");
        out.writeIntBigEndian (8); // header size
        out.writeIntBigEndian (1); // version
        out.writeIntBigEndian (0); // not bypassed

        writeBigEndianFourCC (out, "CcnK");
        out.writeIntBigEndian (fxBankHeaderBytes - 8 + (int) chunk.getSize());
        writeBigEndianFourCC (out, "FBCh"); // an opaque chunk
        out.writeIntBigEndian (2);          // bank version
        out.writeIntBigEndian (JucePlugin_VSTUniqueID);
        out.writeIntBigEndian (JucePlugin_VersionCode);
        out.writeRepeatedByte (0, (size_t) fxBankReservedBytes);
        out.writeIntBigEndian ((int) chunk.getSize());
        out.write (chunk.getData(), chunk.getSize());
    }
    return state;
}

void Vst3PresetFile::appendWrapperData (juce::MemoryBlock& chunk)
{
    // The wrapper follows the processor's chunk with data of its own (its
    // host bypass switch, off here), that data's size and an identifier,
    // and cuts them off again before the processor reads the chunk.
    juce::MemoryOutputStream extra;
    extra.writeInt64 (0);

    juce::ValueTree wrapperData (wrapperDataIdentifier);
    wrapperData.setProperty ("Bypass", juce::var (false), nullptr);
    wrapperData.writeToStream (extra);

    extra.writeInt64 ((juce::int64) extra.getDataSize() - (juce::int64) sizeof (juce::int64));
    extra << wrapperDataIdentifier;
    chunk.append (extra.getData(), extra.getDataSize());
}

bool Vst3PresetFile::writeFactorySet (const juce::File& presetsRoot, juce::String& error)
{
    const auto folder = presetsRoot.getChildFile (PluginIdentity::manufacturer).getChildFile (PluginIdentity::name);

    if (! folder.createDirectory())
    {
        error = "cannot create " + folder.getFullPathName();
        return false;
    }

    for (const auto& stale : folder.findChildFiles (juce::File::findFiles, false, "*.vstpreset"))
        stale.deleteFile();

    for (const auto& preset : FactoryPresets::all())
    {
        const auto file = folder.getChildFile (juce::String (preset.name) + ".vstpreset");
        const auto content = create (HostPresetState::of (preset));

        if (! file.replaceWithData (content.getData(), content.getSize()))
        {
            error = "cannot write " + file.getFullPathName();
            return false;
        }
    }

    return true;
}
