#pragma once
#include <string>

#include "engine/object/Ref.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {
class GameObject;
}

namespace game {

// What every bus level is set up with: its time limit, reward, star texts,
// start and stop poses, intro, path indicators and objective texts. The
// Career, bonus and Delivery levels carry these on a LevelGenericSettings
// component; the families that keep them on the script itself derive from
// this too. All of it is template data.
struct LevelSettings {
    int Minutes = 0;
    int Seconds = 0;
    int CashReward = 0;
    std::string ObjStar_1, ObjStar_2, ObjStar_3;
    engine::Ref<engine::GameObject> VehicleStartPos;
    engine::Ref<engine::GameObject> PickStopPos;
    engine::Ref<engine::GameObject> DropStopPos;
    engine::Ref<engine::GameObject> LevelStartAnim;
    engine::Ref<engine::GameObject> PathToPickUp;
    engine::Ref<engine::GameObject> PathToDrop;
    std::string LevelStartInst;
    std::string OnPickUpCompleteInst;
    std::string LevelCompleteInst;

    // Registers the fields above on a component class that carries them.
    template <class T>
    static void DescribeFields(engine::TypeBuilder<T>& type) {
        type.Field("Minutes", &LevelSettings::Minutes)
            .Field("Seconds", &LevelSettings::Seconds)
            .Field("CashReward", &LevelSettings::CashReward)
            .Field("ObjStar_1", &LevelSettings::ObjStar_1)
            .Field("ObjStar_2", &LevelSettings::ObjStar_2)
            .Field("ObjStar_3", &LevelSettings::ObjStar_3)
            .Field("VehicleStartPos", &LevelSettings::VehicleStartPos)
            .Field("PickStopPos", &LevelSettings::PickStopPos)
            .Field("DropStopPos", &LevelSettings::DropStopPos)
            .Field("LevelStartAnim", &LevelSettings::LevelStartAnim)
            .Field("PathToPickUp", &LevelSettings::PathToPickUp)
            .Field("PathToDrop", &LevelSettings::PathToDrop)
            .Field("LevelStartInst", &LevelSettings::LevelStartInst)
            .Field("OnPickUpCompleteInst", &LevelSettings::OnPickUpCompleteInst)
            .Field("LevelCompleteInst", &LevelSettings::LevelCompleteInst);
    }
};

}  // namespace game
