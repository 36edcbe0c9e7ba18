#include "state/StoreNotice.h"

#include "engine/Settings.h"
#include "state/CrossScene.h"

namespace notice {

const char* MenuText(int code) {
    switch (code) {
    case MemoryOnly: return Say("Progress cannot be saved this time", "本次进度无法保存");
    case ReadOnly: return Say("Saves are read-only: nothing new is kept", "存档只读：新进度不会保存");
    case SetAside: return Say("A damaged save file was set aside", "损坏的存档文件已另存");
    case ContinueFailed: return Say("That saved game could not be read", "无法读取这个存档");
    case NotSaved: return Say("Your game was not saved", "游戏未保存");
    default: return "";
    }
}

const char* SaveFailedText(int fault) {
    using F = engine::SettingsStore::WriteFault;
    switch (static_cast<F>(fault)) {
    case F::Full: return Say("Your game could not be saved: the disk is full", "游戏未能保存：磁盘已满");
    case F::Busy: return Say("Your game could not be saved: the save file is in use", "游戏未能保存：存档文件被占用");
    default: return Say("Your game could not be saved", "游戏未能保存");
    }
}

}  // namespace notice
