// Engines: their list, their methods and the defaults.
#include "bindings/core/types.h"
#include "bindings/primitives/families.h"

namespace bindings::primitives {

constexpr Family engine_table = {
    // Engine objects
    bind<"ENGINE_new", ENGINE_new, Engine()>(),
    bind<"ENGINE_free", ENGINE_free, Int(Engine)>(),
    bind<"ENGINE_up_ref", ENGINE_up_ref, Int(Engine)>(),

    // Engine list
    bind<"ENGINE_add", ENGINE_add, Int(Engine)>(),
    bind<"ENGINE_remove", ENGINE_remove, Int(Engine)>(),
    bind<"ENGINE_by_id", ENGINE_by_id, Engine(ConstChars)>(),
    bind<"ENGINE_get_first", ENGINE_get_first, Engine()>(),
    bind<"ENGINE_get_last", ENGINE_get_last, Engine()>(),
    bind<"ENGINE_get_next", ENGINE_get_next, Engine(Engine)>(),
    bind<"ENGINE_get_prev", ENGINE_get_prev, Engine(Engine)>(),

    // Built-in engines and configuration
    bind<"ENGINE_load_openssl", +[] { return ENGINE_load_openssl(); }, Void()>(),
    bind<"ENGINE_load_dynamic", +[] { return ENGINE_load_dynamic(); }, Void()>(),
    bind<"ENGINE_load_cryptodev", +[] { return ENGINE_load_cryptodev(); }, Void()>(),
    bind<"ENGINE_load_builtin_engines", ENGINE_load_builtin_engines, Void()>(),
    bind<"ENGINE_add_conf_module", ENGINE_add_conf_module, Void()>(),
    bind<"ENGINE_cleanup", +[] { ENGINE_cleanup(); }, Void()>(),

    // Functional references
    bind<"ENGINE_init", ENGINE_init, Int(Engine)>(),
    bind<"ENGINE_finish", ENGINE_finish, Int(Engine)>(),

    // Identity and flags
    bind<"ENGINE_set_id", ENGINE_set_id, Int(Engine, ConstChars)>(),
    bind<"ENGINE_set_name", ENGINE_set_name, Int(Engine, ConstChars)>(),
    bind<"ENGINE_set_flags", ENGINE_set_flags, Int(Engine, Int)>(),
    bind<"ENGINE_get_id", ENGINE_get_id, ConstChars(ConstEngine)>(),
    bind<"ENGINE_get_name", ENGINE_get_name, ConstChars(ConstEngine)>(),
    bind<"ENGINE_get_flags", ENGINE_get_flags, Int(ConstEngine)>(),

    // Method tables
    bind<"ENGINE_set_RSA", ENGINE_set_RSA, Int(Engine, ConstRsaMethod)>(),
    bind<"ENGINE_set_DSA", ENGINE_set_DSA, Int(Engine, ConstDsaMethod)>(),
    bind<"ENGINE_set_DH", ENGINE_set_DH, Int(Engine, ConstDhMethod)>(),
    unavailable<"ENGINE_set_ECDH", Int(Engine, ConstEcdhMethod)>(),
    unavailable<"ENGINE_set_ECDSA", Int(Engine, ConstEcdsaMethod)>(),
    bind<"ENGINE_set_RAND", ENGINE_set_RAND, Int(Engine, ConstRandMethod)>(),
    unavailable<"ENGINE_set_STORE", Int(Engine, ConstStoreMethod)>(),
    bind<"ENGINE_set_ciphers", ENGINE_set_ciphers, Int(Engine, EngineCiphersHook)>(),
    bind<"ENGINE_set_digests", ENGINE_set_digests, Int(Engine, EngineDigestsHook)>(),
    bind<"ENGINE_get_RSA", ENGINE_get_RSA, ConstRsaMethod(ConstEngine)>(),
    bind<"ENGINE_get_DSA", ENGINE_get_DSA, ConstDsaMethod(ConstEngine)>(),
    bind<"ENGINE_get_DH", ENGINE_get_DH, ConstDhMethod(ConstEngine)>(),
    unavailable<"ENGINE_get_ECDH", ConstEcdhMethod(ConstEngine)>(),
    unavailable<"ENGINE_get_ECDSA", ConstEcdsaMethod(ConstEngine)>(),
    bind<"ENGINE_get_RAND", ENGINE_get_RAND, ConstRandMethod(ConstEngine)>(),
    unavailable<"ENGINE_get_STORE", ConstStoreMethod(ConstEngine)>(),
    bind<"ENGINE_get_cipher", ENGINE_get_cipher, ConstCipher(Engine, Int)>(),
    bind<"ENGINE_get_digest", ENGINE_get_digest, ConstMd(Engine, Int)>(),

    // Engine callbacks
    bind<"ENGINE_set_init_function", ENGINE_set_init_function, Int(Engine, EngineHook)>(),
    bind<"ENGINE_set_finish_function", ENGINE_set_finish_function, Int(Engine, EngineHook)>(),
    bind<"ENGINE_set_destroy_function", ENGINE_set_destroy_function, Int(Engine, EngineHook)>(),
    bind<"ENGINE_set_ctrl_function", ENGINE_set_ctrl_function, Int(Engine, EngineCtrlHook)>(),
    bind<"ENGINE_set_load_privkey_function", ENGINE_set_load_privkey_function,
         Int(Engine, EngineLoadKeyHook)>(),
    bind<"ENGINE_set_load_pubkey_function", ENGINE_set_load_pubkey_function,
         Int(Engine, EngineLoadKeyHook)>(),

    // Control commands
    bind<"ENGINE_set_cmd_defns", ENGINE_set_cmd_defns, Int(Engine, ConstEngineCommands)>(),
    bind<"ENGINE_get_cmd_defns", ENGINE_get_cmd_defns, ConstEngineCommands(ConstEngine)>(),
    bind<"ENGINE_ctrl", ENGINE_ctrl, Int(Engine, Int, Long, VoidPtr, EngineCallback)>(),
    bind<"ENGINE_cmd_is_executable", ENGINE_cmd_is_executable, Int(Engine, Int)>(),
    bind<"ENGINE_ctrl_cmd", ENGINE_ctrl_cmd, Int(Engine, ConstChars, Long, VoidPtr, EngineCallback, Int)>(),
    bind<"ENGINE_ctrl_cmd_string", ENGINE_ctrl_cmd_string, Int(Engine, ConstChars, ConstChars, Int)>(),

    // Registration
    bind<"ENGINE_register_RSA", ENGINE_register_RSA, Int(Engine)>(),
    bind<"ENGINE_register_DSA", ENGINE_register_DSA, Int(Engine)>(),
    bind<"ENGINE_register_DH", ENGINE_register_DH, Int(Engine)>(),
    unavailable<"ENGINE_register_ECDH", Int(Engine)>(),
    unavailable<"ENGINE_register_ECDSA", Int(Engine)>(),
    bind<"ENGINE_register_RAND", ENGINE_register_RAND, Int(Engine)>(),
    unavailable<"ENGINE_register_STORE", Int(Engine)>(),
    bind<"ENGINE_register_ciphers", ENGINE_register_ciphers, Int(Engine)>(),
    bind<"ENGINE_register_digests", ENGINE_register_digests, Int(Engine)>(),
    bind<"ENGINE_register_complete", ENGINE_register_complete, Int(Engine)>(),
    bind<"ENGINE_unregister_RSA", ENGINE_unregister_RSA, Void(Engine)>(),
    bind<"ENGINE_unregister_DSA", ENGINE_unregister_DSA, Void(Engine)>(),
    bind<"ENGINE_unregister_DH", ENGINE_unregister_DH, Void(Engine)>(),
    unavailable<"ENGINE_unregister_ECDH", Void(Engine)>(),
    unavailable<"ENGINE_unregister_ECDSA", Void(Engine)>(),
    bind<"ENGINE_unregister_RAND", ENGINE_unregister_RAND, Void(Engine)>(),
    unavailable<"ENGINE_unregister_STORE", Void(Engine)>(),
    bind<"ENGINE_unregister_ciphers", ENGINE_unregister_ciphers, Void(Engine)>(),
    bind<"ENGINE_unregister_digests", ENGINE_unregister_digests, Void(Engine)>(),
    bind<"ENGINE_register_all_RSA", ENGINE_register_all_RSA, Void()>(),
    bind<"ENGINE_register_all_DSA", ENGINE_register_all_DSA, Void()>(),
    bind<"ENGINE_register_all_DH", ENGINE_register_all_DH, Void()>(),
    unavailable<"ENGINE_register_all_ECDH", Void()>(),
    unavailable<"ENGINE_register_all_ECDSA", Void()>(),
    bind<"ENGINE_register_all_RAND", ENGINE_register_all_RAND, Void()>(),
    unavailable<"ENGINE_register_all_STORE", Void()>(),
    bind<"ENGINE_register_all_ciphers", ENGINE_register_all_ciphers, Void()>(),
    bind<"ENGINE_register_all_digests", ENGINE_register_all_digests, Void()>(),
    bind<"ENGINE_register_all_complete", ENGINE_register_all_complete, Int()>(),
    bind<"ENGINE_get_table_flags", ENGINE_get_table_flags, UInt()>(),
    bind<"ENGINE_set_table_flags", ENGINE_set_table_flags, Void(UInt)>(),

    // Defaults
    bind<"ENGINE_set_default_RSA", ENGINE_set_default_RSA, Int(Engine)>(),
    bind<"ENGINE_set_default_DSA", ENGINE_set_default_DSA, Int(Engine)>(),
    bind<"ENGINE_set_default_DH", ENGINE_set_default_DH, Int(Engine)>(),
    unavailable<"ENGINE_set_default_ECDH", Int(Engine)>(),
    unavailable<"ENGINE_set_default_ECDSA", Int(Engine)>(),
    bind<"ENGINE_set_default_RAND", ENGINE_set_default_RAND, Int(Engine)>(),
    bind<"ENGINE_set_default_ciphers", ENGINE_set_default_ciphers, Int(Engine)>(),
    bind<"ENGINE_set_default_digests", ENGINE_set_default_digests, Int(Engine)>(),
    bind<"ENGINE_set_default_string", ENGINE_set_default_string, Int(Engine, ConstChars)>(),
    bind<"ENGINE_set_default", ENGINE_set_default, Int(Engine, UInt)>(),
    bind<"ENGINE_get_default_RSA", ENGINE_get_default_RSA, Engine()>(),
    bind<"ENGINE_get_default_DSA", ENGINE_get_default_DSA, Engine()>(),
    bind<"ENGINE_get_default_DH", ENGINE_get_default_DH, Engine()>(),
    unavailable<"ENGINE_get_default_ECDH", Engine()>(),
    unavailable<"ENGINE_get_default_ECDSA", Engine()>(),
    bind<"ENGINE_get_default_RAND", ENGINE_get_default_RAND, Engine()>(),
    bind<"ENGINE_get_cipher_engine", ENGINE_get_cipher_engine, Engine(Int)>(),
    bind<"ENGINE_get_digest_engine", ENGINE_get_digest_engine, Engine(Int)>(),

    // Keys through an engine
    bind<"ENGINE_load_private_key", ENGINE_load_private_key, Pkey(Engine, ConstChars, UiMethod, VoidPtr)>(),
    bind<"ENGINE_load_public_key", ENGINE_load_public_key, Pkey(Engine, ConstChars, UiMethod, VoidPtr)>(),
};

}  // namespace bindings::primitives
