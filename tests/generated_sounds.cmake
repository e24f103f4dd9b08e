# The sound half of the generator is built into its own test, which synthesizes into a
# scratch directory: the sounds are checked without the pictures or the data/ step.
if(TARGET test_generated_sounds)
  file(GLOB ZONKAR_SFX_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/gen/sfx_*.cpp)
  target_sources(test_generated_sounds PRIVATE ${ZONKAR_SFX_SOURCES})
endif()
