// The macro archive records of the four macro types, together so that the layout reads in one
// place. No header, no class records, no version number: optional tails behind a mark value
// let older, shorter records load.
//
// Loading reads records one at a time and appends each only once it is complete, so a count
// that claims more records than the data holds just runs into the end of the data: the
// records read until then stay, and the cut one is dropped with what was read of it. The one
// exception is a device cut short after some of its macros: it stays with the macros read
// whole, so that a damaged file gives back every complete macro it holds.
#include "core/model/MacroSet.h"

#include "platform/files/Archive.h"

#include <memory>

namespace {

// Reads `count` records of type T one at a time and hands each complete one to `append`.
template <typename T, typename Append>
void LoadRecords(platform::Archive& ar, int count, Append append)
{
    for (int i = 0; i < count; ++i) {
        auto record = std::make_unique<T>();
        record->Serialize(ar);
        append(std::move(record));
    }
}

template <typename T>
void StoreRecords(platform::Archive& ar, const std::vector<std::unique_ptr<T>>& records)
{
    ar.WriteInt32(static_cast<std::int32_t>(records.size()));
    for (const auto& record : records)
        record->Serialize(ar);
}

}  // namespace

void CMacroCommand::Serialize(platform::Archive& ar)
{
    int* const numbers[] = {&kind, &delayMs, &virtualKey, &shift, &ctrl, &alt, &win, &x, &y};
    if (ar.IsStoring()) {
        for (const int* number : numbers)
            ar.WriteInt32(*number);
        ar.WriteString(text);
        ar.WriteInt32(COMMAND_ARCHIVE_MARK);
        if (kind == CMD_SCRIPT)
            scriptTokens.Serialize(ar);
        ar.WriteInt32(0);
        return;
    }
    for (int* number : numbers)
        *number = ar.ReadInt32();
    text = ar.ReadCompactString();
    if (ar.ReadInt32() <= 0)
        return;
    if (kind == CMD_SCRIPT)
        scriptTokens.Serialize(ar);
    ar.ReadInt32();
}

void CMacro::Serialize(platform::Archive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteString(name);
        ar.WriteInt32(trigger);
        ar.WriteInt32(threshold);
        ar.WriteString(triggerText);
        StoreRecords(ar, commands);
        ar.WriteInt32(MACRO_ARCHIVE_MARK);
        ar.WriteInt32(lightTouch);
        ar.WriteInt32(setPadColour);
        ar.WriteInt32(padColourCode);
        ar.WriteInt32(padColourChannel);
        ar.WriteInt32(0);
        return;
    }
    DeleteCommands();  // also clears ready and keyOff until the record is complete
    name = ar.ReadString();
    trigger = ar.ReadInt32();
    threshold = ar.ReadInt32();
    triggerText = ar.ReadString();
    LoadRecords<CMacroCommand>(ar, ar.ReadInt32(), [this](std::unique_ptr<CMacroCommand> command) {
        if (IsKeyOffBlock(*command))
            keyOff = 1;
        commands.push_back(std::move(command));
    });
    if (ar.ReadInt32() == MACRO_ARCHIVE_MARK) {
        lightTouch = ar.ReadInt32();
        setPadColour = ar.ReadInt32();
        padColourCode = ar.ReadInt32();
        padColourChannel = ar.ReadInt32();
        ar.ReadInt32();
    }
    ready = 1;
}

void CMacroDevice::Serialize(platform::Archive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteString(deviceId);
        ar.WriteString(displayName);
        ar.WriteInt32(disabled);
        ar.WriteInt32(reserved);
        ar.WriteString(displayName2);
        ar.WriteInt32(reserved2);
        StoreRecords(ar, macros);
        ar.WriteInt32(0);
        return;
    }
    DeleteMacros();
    deviceId = ar.ReadString();
    displayName = ar.ReadString();
    disabled = ar.ReadInt32();
    reserved = ar.ReadInt32();
    displayName2 = ar.ReadString();
    reserved2 = ar.ReadInt32();
    LoadRecords<CMacro>(ar, ar.ReadInt32(), [this](std::unique_ptr<CMacro> macro) { macros.push_back(std::move(macro)); });
    ar.ReadInt32();
}

void CMacroSet::Serialize(platform::Archive& ar)
{
    if (ar.IsStoring()) {
        StoreRecords(ar, devices);
        ar.WriteInt32(0);
        return;
    }
    DeleteAll();
    const int count = ar.ReadInt32();
    for (int i = 0; i < count; ++i) {
        auto device = std::make_unique<CMacroDevice>();
        try {
            device->Serialize(ar);
        } catch (const platform::ArchiveException&) {
            if (!device->macros.empty())
                devices.push_back(std::move(device));
            throw;
        }
        devices.push_back(std::move(device));
    }
    ar.ReadInt32();
}
