file(READ ${WORK}/start_state.json json)
foreach(want
    "\"scene\": "
    "\"MenuScript.SelProgress\": -1"
    "\"MakeCube.TouchLocShapeo\": -2"
    "\"ProtectCameraFromWallClip.closestDistance1\": 0.5"
    "\"MenuScript.DefMaxLevel\": [140, 200, 120, 200]"
    "\"MakeCube.CardAmount\": 0"
    "\"PlayScript.GameOverType\": 0"
    "\"FreeLookCam.RotXVal\": 0")
  string(FIND "${json}" "${want}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "state misses ${want}:\n${json}")
  endif()
endforeach()
if(NOT EXISTS ${WORK}/data/${STORE_FILE})
  message(FATAL_ERROR "no ${STORE_FILE} in the data folder")
endif()
