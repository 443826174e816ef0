# A storage pool is imported by "<name>".
terraform import velmora_storage_pool.example nvme-fast
