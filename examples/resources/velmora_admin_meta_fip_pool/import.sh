# A floating IP pool is imported by "<id>".
terraform import velmora_admin_meta_fip_pool.example metafip-3c4d5e6f
