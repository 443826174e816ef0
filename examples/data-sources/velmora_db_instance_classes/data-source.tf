data "velmora_db_instance_classes" "example" {}

output "instance_class_names" {
  value = [for c in data.velmora_db_instance_classes.example.items : c.name]
}
