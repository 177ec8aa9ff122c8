/*
 * Keeps the list of tasks and which one is being played, and carries their done flags to and from
 * the store. StartTask picks a task and sets up the level, ChallengeDone later judges the score
 * against that same task, and Save and Load use the task's index as its key.
 */
#include "screens/task_manager.h"

#include "core/base.h"
#include "core/mc.h"
#include "screens/localization_manager.h"
#include "screens/pop_up.h"
#include "screens/ui.h"
#include "state/saved_keys.h"

void TaskManager::Start() {
  taskType = TASK_NONE;
  Load();
}

const TaskDescr* TaskManager::Current() const {
  if (currentId < 0 || currentId >= static_cast<int>(taskList.size())) return nullptr;
  return &taskList[static_cast<size_t>(currentId)];
}

void TaskManager::ShowPopUp(int id) {
  if (id < 0 || id >= static_cast<int>(taskList.size())) {
    rf::Debug::LogError("No task " + std::to_string(id));
    return;
  }
  const TaskDescr& t = taskList[static_cast<size_t>(id)];
  // The target score is put in after translation, so each language can place XXX where its
  // sentence needs it.
  std::string text = ReplaceAll(LocalizationManager::Text(t.description), "XXX", std::to_string(t.value));
  UI* ui = UI::Instance();
  if (ui && ui->popUpChallenges) ui->popUpChallenges->ShowPopUp(nullptr, text, "", 0, id, -1);
}

void TaskManager::StartTask(int id) {
  if (id < 0 || id >= static_cast<int>(taskList.size())) {
    rf::Debug::LogError("No task " + std::to_string(id));
    return;
  }
  // The current task, its rule and isChallenge are all set before CreateLevel and UpdateParameters
  // run, so both calls find the new task and not the previous one.
  currentId = id;
  taskType = taskList[static_cast<size_t>(id)].taskType;
  mc* ball = mc::Instance();
  if (ball) ball->isChallenge = true;
  if (Base* base = Base::Instance()) base->CreateLevel(id);
  if (ball) ball->UpdateParameters();
  if (UI* ui = UI::Instance()) {
    ui->Play();
    ui->CloseChallenges();
  }
}

void TaskManager::ChallengeDone(int score) {
  if (currentId < 0 || currentId >= static_cast<int>(taskList.size())) return;
  TaskDescr& t = taskList[static_cast<size_t>(currentId)];
  // A score equal to the target is enough. A lower one changes nothing, so a task done earlier
  // stays done.
  if (score < t.value) return;
  t.isDone = true;
  Save();
}

void TaskManager::Save() {
  // Flags are stored by position, so reordering taskList would hand a player's done flags to other
  // tasks.
  for (size_t i = 0; i < taskList.size(); ++i)
    rf::Store::SetInt(Keys::Indexed(Keys::taskDonePrefix, static_cast<int>(i)), taskList[i].isDone ? 1 : 0);
}

void TaskManager::Load() {
  // A task without a stored key reads as 0 and so as not done.
  for (size_t i = 0; i < taskList.size(); ++i)
    taskList[i].isDone = rf::Store::GetInt(Keys::Indexed(Keys::taskDonePrefix, static_cast<int>(i)), 0) == 1;
}
