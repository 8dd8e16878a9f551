/*
 * Registers the component and its descriptive fields by name; this is purely a description of
 * data, with no logic to run.
 */
#include "game/presentation/behaviours/ObjectMetaInfo.h"

#include "engine/reflect/TypeBuilder.h"

using game::ObjectMetaInfo;

KERBSIDE_COMPONENT(ObjectMetaInfo, "ObjectMetaInfo") {
    type.Field("Name", &ObjectMetaInfo::Name)
        .Field("DescShort", &ObjectMetaInfo::DescShort)
        .Field("DescLong", &ObjectMetaInfo::DescLong)
        .Field("Index", &ObjectMetaInfo::Index);
}
