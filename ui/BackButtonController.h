#pragma once
// The back key. Back-aware panels put themselves on a stack while they are shown; once a
// frame the hub calls Tick, and a back press closes the panel opened last. With no panel
// open it opens the settings and exit panel, unless a screen has registered an exit blocker.
// While the message dialog is up the back key does nothing.
//
// Lives for the whole process and is never reset. Main thread only; nothing is locked.

#include <map>
#include <string>
#include <vector>

#include "foundation/Singleton.h"
#include "ui/BackButtonInterface.h"

class BackButtonController : public Vantrel::Singleton<BackButtonController> {
 public:
  std::vector<BackButtonInterface*> backStack;        // the open panels, most recent last (the top)
  std::map<std::string, std::string> blockExitLists;  // exit blockers, used as a set (key == value)

  void Initialize() override;  // both empty

  void Push(BackButtonInterface* bb);
  void Pop();                                        // the top entry, whichever it is; nothing on an empty stack
  void Remove(BackButtonInterface* bb);              // the latest entry of bb, wherever it is; absent: nothing
  void AddBlockExitList(const std::string& val);     // a second add changes nothing
  void RemoveBlockExitList(const std::string& val);  // absent: ignored

  // Handles this frame's back key; true exactly when it was pressed on an empty stack
  // (whether or not a blocker kept the exit panel shut).
  bool Tick();
};
