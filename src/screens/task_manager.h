#pragma once
// Task levels: the hand-made special levels with a rule and a target, the current task, and
// the stored done flags. Persistent manager.
#include <cstdint>
#include <string>
#include <vector>

#include "managers/base_game_manager.h"

enum TASK_TYPE : int32_t {
  TASK_NONE = 0,
  TASK_GRAVITY_HIGH = 1,
  TASK_GRAVITY_LOW = 2,
  TASK_LAVA = 3,
  TASK_PERFECTS = 4,
  TASK_PLATFORMS = 5,
  TASK_REVERSE_CONTROLS = 6,
  TASK_REVERSE_CAMERA = 7,
  TASK_LONG_LEVEL = 8,
  TASK_HARD_LEVELS = 9,
  TASK_HIGH_SCORE = 10,
  TASK_TINY_HOLES = 11,
};

struct TaskDescr {
  TASK_TYPE taskType = TASK_NONE;
  int32_t value = 0;        // target score
  std::string description;  // string-table key; "XXX" stands for value
  bool isDone = false;
};

class TaskManager : public BaseGameManager<TaskManager> {
  RF_COMPONENT(TaskManager)

  std::vector<TaskDescr> taskList;  // index = task id = hand-made level template
  TASK_TYPE taskType = TASK_NONE;   // rule of the current task
  int32_t currentId = -1;

  void Start() override;
  void StartTask(int id);
  void ChallengeDone(int score);
  void ShowPopUp(int id);
  void Save();
  void Load();

  // The current task's record, or nullptr when there is none.
  const TaskDescr* Current() const;
};
