# The generated pictures are checked by running the generator itself into scratch
# directories and reading its output back through the game's own loaders.
if(TARGET test_generated_art AND TARGET zonkar-gen)
  target_compile_definitions(test_generated_art PRIVATE ZONKAR_GEN="$<TARGET_FILE:zonkar-gen>")
  add_dependencies(test_generated_art zonkar-gen)
endif()
