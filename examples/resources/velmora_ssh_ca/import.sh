# A project's SSH certificate authority is imported by "<project_id>".
terraform import velmora_ssh_ca.example p-web
