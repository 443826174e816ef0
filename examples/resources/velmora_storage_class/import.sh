# A storage class is imported by "<name>".
terraform import velmora_storage_class.example ssd-replicated
